// The tunnel scene: cell rule, scroll, texture pass and blink pass over the grid.
#include "scenes/tunnel.h"

#include <GL/gl.h>

#include <cmath>

#include "render/demo_context.h"
#include "scenes/tunnel_data.h"
#include "services/random.h"

namespace scenes {

namespace {

constexpr int kRows = kTunnelCellRows;
constexpr int kColumns = kTunnelCellColumns;

// The wall moves 4.5 ring spacings per unit of scene time.
constexpr float kScrollSpeed = 4.5f;
constexpr float kRingTexStep = 0.03125f;   // one ring of the wall texture

// Grid vertex c of ring r.
inline const GridVertex& gridAt(int ring, int vertex) {
  return tunnelGrid[ring * kTunnelRingVertices + vertex];
}

// Emits the four corners of cell (r, c) with the grid's texture coordinates.
inline void wallQuad(int r, int c) {
  const GridVertex& a = gridAt(r, c);
  const GridVertex& b = gridAt(r, c + 1);
  const GridVertex& d = gridAt(r + 1, c + 1);
  const GridVertex& e = gridAt(r + 1, c);
  glTexCoord2f(a.texCoord.x, a.texCoord.y);
  glVertex3f(a.position.x, a.position.y, a.position.z);
  glTexCoord2f(b.texCoord.x, b.texCoord.y);
  glVertex3f(b.position.x, b.position.y, b.position.z);
  glTexCoord2f(d.texCoord.x, d.texCoord.y);
  glVertex3f(d.position.x, d.position.y, d.position.z);
  glTexCoord2f(e.texCoord.x, e.texCoord.y);
  glVertex3f(e.position.x, e.position.y, e.position.z);
}

// Emits cell (r, c) with the whole blink picture stretched over it.
inline void blinkQuad(int r, int c) {
  const GridVertex& a = gridAt(r, c);
  const GridVertex& b = gridAt(r, c + 1);
  const GridVertex& d = gridAt(r + 1, c + 1);
  const GridVertex& e = gridAt(r + 1, c);
  glTexCoord2f(0.0f, 0.0f);
  glVertex3f(a.position.x, a.position.y, a.position.z);
  glTexCoord2f(0.0f, 1.0f);
  glVertex3f(b.position.x, b.position.y, b.position.z);
  glTexCoord2f(1.0f, 1.0f);
  glVertex3f(d.position.x, d.position.y, d.position.z);
  glTexCoord2f(1.0f, 0.0f);
  glVertex3f(e.position.x, e.position.y, e.position.z);
}

}  // namespace

// The process-wide scroll state; zero when the process starts.
TunnelState& tunnelState() {
  static TunnelState state;
  return state;
}

// Ages and ignites the cells in place, nearest row last.
void advanceTunnelCells(float dt) {
  for (int r = kRows - 1; r >= 0; --r) {
    float* row = tunnelCells + r * kColumns;
    const float* nearer = r > 0 ? row - kColumns : nullptr;
    for (int c = 0; c < kColumns; ++c) {
      float& v = row[c];
      if (v != 0.0f) {
        v = v + dt;
        continue;
      }
      float p = 0.0f;
      if (nearer == nullptr || nearer[c] > 0.0f) p = 2.0f * dt;
      if (row[(c + kColumns - 1) % kColumns] > 0.0f) p = 3.0f * dt + p;
      if (row[(c + 1) % kColumns] > 0.0f) p = p + dt;
      if (services::randUnit() < p) v = dt;
    }
  }
}

// Advances the phase; a whole spacing scrolls every row one ring nearer.
void scrollTunnel(TunnelState& state, float dt) {
  state.phase = state.phase + kScrollSpeed * dt;
  if (state.phase > 1.0f) {
    state.scrollCount = state.scrollCount + 1.0f;
    state.phase = state.phase - 1.0f;
    for (int i = 0; i < (kRows - 1) * kColumns; ++i) tunnelCells[i] = tunnelCells[i + kColumns];
    for (int i = (kRows - 1) * kColumns; i < kRows * kColumns; ++i) tunnelCells[i] = 0.0f;
  }
}

// Bright at ignition, fading to nothing by age 1.
bool blinkGrey(float age, float& grey) {
  if (age > 0.0f && age < 0.2f) {
    grey = 1.0f - 3.0f * age;
    return true;
  }
  if (age >= 0.2f && age < 1.0f) {
    grey = 0.4f - (age - 0.2f) * 0.5f;
    return true;
  }
  return false;
}

// The clock's step since the previous call drives the cells and the scroll.
float stepTunnel(float localTime) {
  TunnelState& state = tunnelState();
  const float t = 0.8f * localTime;
  const float dt = t - state.previousTime;
  state.previousTime = t;
  advanceTunnelCells(dt);
  scrollTunnel(state, dt);
  return t;
}

// One eye pass of the tunnel: its state first, then the camera and the two passes.
void drawTunnel(float localTime, render::Eye eye) {
  const float t = stepTunnel(localTime);
  const TunnelState& state = tunnelState();

  render::DemoContext& context = render::demoContext();
  render::StereoCamera& camera = context.camera;
  const double td = t;
  const double sway = 0.8 * std::sin(1.3 * td);
  camera.setPosition(static_cast<float>(0.7 * std::sin(td)), 0.0f, static_cast<float>(-sway - 0.5));
  camera.setEyeOffset(0.02f);
  camera.setTarget(0.0f, 0.0f, static_cast<float>(-1.5 - sway));
  camera.setFov(90.0f);
  camera.apply(eye);

  // The frame hands every pass a colour buffer holding black and a clear depth buffer,
  // and nothing is drawn before this point, so the scene's own clear would add nothing:
  // it is not made (on llvmpipe a clear of one eye's channels is a quad over the whole
  // screen). Only the clear colour is set, for the clears that follow.
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glDisable(GL_DEPTH_TEST);

  glPushMatrix();
  glTranslatef(0.0f, 0.0f, 0.1f * state.phase);
  glRotatef(static_cast<float>(90.0 * std::sin(td + std::cos(td)) + 20.0 * td), 0.0f, 0.0f, 1.0f);

  // Texture pass: every cell, brightness by age; the texture scrolls with the rows.
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, context.textureId("tunneltex"));
  glMatrixMode(GL_TEXTURE);
  glTranslatef(0.0f, state.scrollCount * kRingTexStep, 0.0f);
  glMatrixMode(GL_MODELVIEW);
  glBegin(GL_QUADS);
  for (int r = 0; r < kRows; ++r) {
    const float* row = tunnelCells + r * kColumns;
    for (int c = 0; c < kColumns; ++c) {
      const float v = row[c];
      glColor3f(v, v, v);
      wallQuad(r, c);
    }
  }
  glEnd();
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);

  // Blink pass: an additive flash over young cells.
  glBindTexture(GL_TEXTURE_2D, context.textureId("blink"));
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  glBegin(GL_QUADS);
  for (int r = 0; r < kRows; ++r) {
    const float* row = tunnelCells + r * kColumns;
    for (int c = 0; c < kColumns; ++c) {
      float g;
      if (!blinkGrey(row[c], g)) continue;
      glColor3f(g, g, g);
      blinkQuad(r, c);
    }
  }
  glEnd();

  glDisable(GL_BLEND);
  glPopMatrix();
}

}  // namespace scenes
