// The aircraft hanging over the landscape, with two particle exhausts when trails are on.
#pragma once

#include <GL/gl.h>

class DemoContext;

void drawFlight(GLuint texture, float bankDegrees, DemoContext& context, int eye, bool trails);
