// The fogged heightmap landscape that scrolls and banks under the aircraft.
//
// readHeightmap() loads data/heightmap.raw (256 rows of 32 height samples) into the
// process's samples. drawLandscape(...) is one eye pass: the camera low in a canyon
// looking down -z, exponential black fog, 120 textured rows of 32 quads scrolled
// towards the viewer at 50 x speed rows per second of local time, and the view
// rolled by a bank that steers towards targets set by the terrain row at the near
// edge (stepLandscape, the state it carries). It returns the bank angle in degrees
// for the aircraft, and leaves the view
// its apply() loaded on the modelview, depth test and 2D texturing on with the
// terrain texture bound, blending and fog off, colour white.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>

#include "render/stereo_camera.h"

namespace render {
class DemoContext;
}  // namespace render

namespace scenes {

// ---- the heightmap

constexpr int kHeightmapRows = 256;
constexpr int kHeightmapColumns = 32;
constexpr size_t kHeightmapBytes = kHeightmapRows * kHeightmapColumns;   // 8192
constexpr int kHeightRepeat = 255;   // terrain rows repeat every 255 heightmap rows

// The 8192 samples, byte r * 32 + c for row r, column c; kept for the process.
uint8_t* heightSamples();

constexpr const char* kHeightmapPath = "data/heightmap.raw";

enum class HeightmapFault { kNone, kNotFound, kTooShort };

// What a reading found: its fault and how many bytes it had (at most 8192 are read).
struct HeightmapResult {
  HeightmapFault fault = HeightmapFault::kNone;
  size_t bytes = 0;
};

// Reads data/heightmap.raw into heightSamples(); a file that cannot be opened or is
// shorter than 8192 bytes leaves them untouched.
HeightmapResult readHeightmap();

// Copies the first 8192 of size bytes into samples (which holds 8192); anything past
// them is ignored. A shorter input leaves samples untouched.
HeightmapResult parseHeightmap(const uint8_t* bytes, size_t size, uint8_t* samples);

// Sample (row, column) with the terrain's addressing: column 32 is column 0 of the
// next row, and the one address past the samples (row 255, column 32) reads as row 0,
// column 32, since heights repeat every 255 rows.
uint8_t sampleAt(const uint8_t* samples, int row, int column);

// Terrain height of a sample: 0 for 0 (highest ground) down to -25.5 for 255.
float heightOfSample(uint8_t sample);

// ---- the scene

// Kept for the whole process, zero when it starts; start-up does not reset it.
struct LandscapeState {
  float previousDistance = 0.0f;   // distance of the previous call
  float bank = 0.0f;               // the view rolls by bank x 45 degrees
  float bankTarget = 0.0f;         // value the bank steers towards
  float bankRate = 0.0f;           // steering gain per unit of distance
  float travel = 0.0f;             // terrain moved towards the viewer
};

LandscapeState& landscapeState();

// One eye pass; returns the bank angle in degrees.
float drawLandscape(GLuint texture, float localTime, render::DemoContext& context, render::Eye eye,
                    float speed, bool widenFov);

// ---- the steps drawLandscape is made of

// The rows of the strip one eye pass draws: f to e - 1.
struct TerrainRows {
  int first;
  int end;
};

// The state part of one eye pass, which drawLandscape takes first: the bank steered
// by the distance since the previous call, the travel, and the bank schedule of the
// near edge's row. Returns the rows to draw; the bank angle is then
// landscapeState().bank x 45 degrees. A replay that wants the state without the
// pixels calls it alone.
TerrainRows stepLandscape(float localTime, float speed);

// Field of view: 90 degrees, or opening by 40 per second of local time up to 140.
float landscapeFov(float localTime, bool widenFov);

// Moves the bank towards its target by target x rate x deltaDistance, stopping at a
// non-zero target; a target of 0 holds the bank.
void steerBank(LandscapeState& state, float deltaDistance);

// Sets rate and target from the heightmap row at the near edge (firstRow mod 255),
// and resets the bank at row 0. Takes effect in the next call's steering.
void scheduleBank(LandscapeState& state, int firstRow);

// One corner of the terrain: texture coordinate and vertex.
struct TerrainCorner {
  float s, t;
  float x, y, z;
};

// Corner 0..3 of column j's quad in terrain row i (near-left, far-left, far-right,
// near-right), from heightmap rows i mod 255 and the one after it.
TerrainCorner terrainCorner(const uint8_t* samples, int row, int column, int corner);

}  // namespace scenes
