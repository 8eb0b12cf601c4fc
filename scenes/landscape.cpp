// The landscape scene: the heightmap reader, the bank steering and the terrain rows.
#include "scenes/landscape.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "render/demo_context.h"

namespace scenes {

namespace {

constexpr float kRowsPerLocalSecond = 50.0f;   // distance per second, before speed
constexpr int kVisibleRows = 120;

uint8_t storedSamples[kHeightmapBytes];

// A row of the bank schedule: at near-edge rows first and first + 1.
struct BankTurn {
  int firstRow;
  float target;
  float rate;
};
constexpr BankTurn kBankTurns[] = {
    {0, -0.8f, 0.01f}, {63, 1.2f, 0.02f}, {95, -1.04f, 0.01f}, {170, 1.88f, 0.01f}, {220, 0.0f, 0.1f},
};

// Emits terrain row i: one quad batch of 32 columns.
void drawTerrainRow(const uint8_t* samples, int row) {
  glBegin(GL_QUADS);
  for (int j = 0; j < kHeightmapColumns; ++j) {
    for (int corner = 0; corner < 4; ++corner) {
      const TerrainCorner c = terrainCorner(samples, row, j, corner);
      glTexCoord2f(c.s, c.t);
      glVertex3f(c.x, c.y, c.z);
    }
  }
  glEnd();
}

}  // namespace

// The process's samples; zero until the first read.
uint8_t* heightSamples() { return storedSamples; }

// The first 8192 bytes, or nothing when there are fewer.
HeightmapResult parseHeightmap(const uint8_t* bytes, size_t size, uint8_t* samples) {
  HeightmapResult result;
  result.bytes = size;
  if (size < kHeightmapBytes) {
    result.fault = HeightmapFault::kTooShort;
    return result;
  }
  std::memcpy(samples, bytes, kHeightmapBytes);
  return result;
}

// Reads the file whole into the same buffer at every start-up, so restarts never add memory.
HeightmapResult readHeightmap() {
  std::FILE* file = std::fopen(kHeightmapPath, "rb");
  if (file == nullptr) return HeightmapResult{HeightmapFault::kNotFound, 0};
  uint8_t buffer[kHeightmapBytes];
  const size_t got = std::fread(buffer, 1, kHeightmapBytes, file);
  std::fclose(file);
  return parseHeightmap(buffer, got, storedSamples);
}

// Byte row * 32 + column; the single address past the end wraps to row 0, column 32.
uint8_t sampleAt(const uint8_t* samples, int row, int column) {
  size_t index = static_cast<size_t>(row) * kHeightmapColumns + static_cast<size_t>(column);
  if (index >= kHeightmapBytes) index -= static_cast<size_t>(kHeightRepeat) * kHeightmapColumns;
  return samples[index];
}

// (256 - s) x 0.1 - 25.6, that is -s / 10.
float heightOfSample(uint8_t sample) {
  return static_cast<float>(256 - static_cast<int>(sample)) * 0.1f - 25.6f;
}

// The process-wide bank and travel; zero when the process starts.
LandscapeState& landscapeState() {
  static LandscapeState state;
  return state;
}

// 90 + 40 t, held at 140 once it gets there.
float landscapeFov(float localTime, bool widenFov) {
  if (!widenFov) return 90.0f;
  const float fov = 90.0f + 40.0f * localTime;
  return fov > 140.0f ? 140.0f : fov;
}

// One steering step, capped at a non-zero target from the side it approaches.
void steerBank(LandscapeState& state, float deltaDistance) {
  state.bank = state.bank + state.bankTarget * state.bankRate * deltaDistance;
  if ((state.bankTarget > 0.0f && state.bank >= state.bankTarget) ||
      (state.bankTarget < 0.0f && state.bank <= state.bankTarget)) {
    state.bank = state.bankTarget;
  }
}

// The turns come at the same places of the repeating terrain.
void scheduleBank(LandscapeState& state, int firstRow) {
  const int w = firstRow % kHeightRepeat;
  state.bankRate = 0.01f;
  for (const BankTurn& turn : kBankTurns) {
    if (w == turn.firstRow || w == turn.firstRow + 1) {
      state.bankTarget = turn.target;
      state.bankRate = turn.rate;
    }
  }
  if (w == 0) state.bank = 0.0f;
}

// Heights from rows i mod 255 and the next; the texture repeats every 256 rows of i.
TerrainCorner terrainCorner(const uint8_t* samples, int row, int column, int corner) {
  const int h = (row % kHeightRepeat + kHeightRepeat) % kHeightRepeat;
  const bool farEdge = corner == 1 || corner == 2;
  const bool right = corner == 2 || corner == 3;
  const int i = row + (farEdge ? 1 : 0);
  const int j = column + (right ? 1 : 0);
  TerrainCorner c;
  c.s = static_cast<float>(j) / 32.0f;
  c.t = static_cast<float>(i) / 256.0f;
  c.x = static_cast<float>(-32 + 2 * j);
  c.y = heightOfSample(sampleAt(samples, h + (farEdge ? 1 : 0), j));
  c.z = static_cast<float>(-i);
  return c;
}

// Steering and travel by the distance since the previous call, then the schedule.
TerrainRows stepLandscape(float localTime, float speed) {
  const float distance = kRowsPerLocalSecond * localTime;
  LandscapeState& state = landscapeState();
  const float deltaDistance = distance - state.previousDistance;
  steerBank(state, deltaDistance);
  state.travel = state.travel + speed * deltaDistance;

  const float v = distance * speed;
  const TerrainRows rows{static_cast<int>(v), static_cast<int>(v + static_cast<float>(kVisibleRows))};
  scheduleBank(state, rows.first);
  state.previousDistance = distance;
  return rows;
}

// The state first, then camera, fog and 120 rows from the near edge.
float drawLandscape(GLuint texture, float localTime, render::DemoContext& context, render::Eye eye,
                    float speed, bool widenFov) {
  const TerrainRows rows = stepLandscape(localTime, speed);
  const LandscapeState& state = landscapeState();

  render::StereoCamera& camera = context.camera;
  camera.setPosition(0.0f, -7.0f, 1.0f);
  camera.setEyeOffset(1.75f);
  camera.setTarget(0.0f, 0.0f, -100.0f);
  camera.setFov(landscapeFov(localTime, widenFov));
  camera.apply(eye);

  glPushMatrix();

  const GLfloat fogColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  glFogi(GL_FOG_MODE, GL_EXP);
  glFogfv(GL_FOG_COLOR, fogColour);
  glFogf(GL_FOG_DENSITY, 0.015f);
  glHint(GL_FOG_HINT, GL_DONT_CARE);
  glFogf(GL_FOG_START, 70.0f);
  glFogf(GL_FOG_END, 100.0f);
  glEnable(GL_FOG);

  glEnable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glBindTexture(GL_TEXTURE_2D, texture);
  glColor3f(1.0f, 1.0f, 1.0f);

  glRotatef(state.bank * 45.0f, 0.0f, 0.0f, 1.0f);
  glTranslatef(0.0f, 0.0f, state.travel);
  for (int i = rows.first; i < rows.end; ++i) drawTerrainRow(storedSamples, i);

  glDisable(GL_FOG);
  glPopMatrix();
  return state.bank * 45.0f;
}

}  // namespace scenes
