// The fogged heightmap landscape that scrolls and banks under the aircraft.
#pragma once

#include <GL/gl.h>

class DemoContext;

// Reads data/heightmap.raw into the samples kept for the process.
void readHeightmap();

// Draws one eye pass and returns the bank angle in degrees.
float drawLandscape(GLuint texture, float localTime, DemoContext& context, int eye, float speed,
                    bool widenFov);
