// The jet's light map: both plans painted from the same shape as the mesh, with
// light baked from above, panel lines, the canopy glass, markings and soot near
// the nozzles; the fins and the nozzle interior in two free corners. The flight
// scene scales the jet by 3 with normal rescaling off, so its lighting comes out
// dim: the metal is painted near white to stay readable.
#include <algorithm>
#include <cmath>

#include "tools/datagen/jet_layout.h"
#include "tools/datagen/noise.h"
#include "tools/datagen/pictures.h"
#include "tools/datagen/text.h"

namespace {

// Distance to the nearest multiple of `spacing`.
float toGrid(float v, float spacing) {
  float m = std::fmod(std::fabs(v), spacing);
  return std::min(m, spacing - m);
}

// Line strength (1 on the line, 0 past `width`).
float lineAt(float distance, float width) { return std::clamp(1.0f - distance / width, 0.0f, 1.0f); }

// What the plan shows at (x, z), seen from above or below.
Colour planColour(float x, float z, bool upper) {
  const Colour metal{0.90f, 0.93f, 0.97f};
  const Colour dark{0.05f, 0.05f, 0.07f};
  const float ax = std::fabs(x);
  const float grain = fractalNoise(x * 40.0f, z * 40.0f, upper ? 61 : 62, 3);
  Colour c = dark;

  // Wings and tailplanes.
  float front, back;
  jet::chordAt(x, jet::kWingRootX - 0.03f, jet::kWingTipX, jet::kWingRootFront, jet::kWingRootBack,
               jet::kWingTipFront, jet::kWingTipBack, front, back);
  bool onWing = ax <= jet::kWingTipX + 0.004f && z <= front + 0.004f && z >= back - 0.004f;
  jet::chordAt(x, jet::kTailRootX - 0.03f, jet::kTailTipX, jet::kTailRootFront, jet::kTailRootBack,
               jet::kTailTipFront, jet::kTailTipBack, front, back);
  bool onTail = ax <= jet::kTailTipX + 0.004f && z <= front + 0.004f && z >= back - 0.004f;
  if (onWing || onTail) {
    float wf, wb;
    if (onWing)
      jet::chordAt(x, jet::kWingRootX - 0.03f, jet::kWingTipX, jet::kWingRootFront, jet::kWingRootBack,
                   jet::kWingTipFront, jet::kWingTipBack, wf, wb);
    else
      jet::chordAt(x, jet::kTailRootX - 0.03f, jet::kTailTipX, jet::kTailRootFront, jet::kTailRootBack,
                   jet::kTailTipFront, jet::kTailTipBack, wf, wb);
    float chord = (z - wb) / std::max(0.001f, wf - wb);          // 0 trailing edge, 1 leading edge
    float shade = 0.75f + 0.25f * std::sin(chord * 3.14159265f);  // ridge catches light
    c = scale(metal, shade * (0.9f + 0.1f * grain));
    // Panel lines: spanwise stations and a line before the flaps.
    float lines = std::max(lineAt(toGrid(ax, 0.07f), 0.003f), lineAt(std::fabs(chord - 0.22f) * (wf - wb), 0.0025f));
    c = mix(c, scale(metal, 0.45f), lines * 0.7f);
    // Cyan stripe near the wing tips, a darker leading edge.
    if (onWing && ax > 0.33f && ax < 0.37f) c = mix(c, {0.1f, 0.75f, 0.95f}, 0.85f);
    if (chord > 0.93f) c = scale(c, 0.65f);
    // Shadow where the wing meets the fuselage.
    c = scale(c, 0.55f + 0.45f * std::clamp((ax - jet::halfWidth(z)) / 0.04f, 0.0f, 1.0f));
  }

  // Fuselage over the wings.
  float hw = jet::halfWidth(z);
  if (z <= jet::kNoseZ && z >= jet::kNozzleEndZ - 0.01f && ax <= hw + 0.003f && hw > 0) {
    float across = std::clamp(ax / std::max(hw, 0.001f), 0.0f, 1.0f);
    float shade = 0.6f + 0.4f * std::sqrt(std::max(0.0f, 1.0f - across * across));
    c = scale(metal, shade * (0.92f + 0.08f * grain));
    float lines = std::max(lineAt(toGrid(z - 0.02f, 0.09f), 0.0025f), lineAt(std::fabs(ax - hw * 0.55f), 0.0018f));
    c = mix(c, scale(metal, 0.3f), lines * 0.7f);
    // Spine stripe, red, only on the upper side.
    if (upper && ax < 0.006f && z < 0.12f && z > -0.38f) c = mix(c, {0.9f, 0.15f, 0.1f}, 0.8f);
    // Nose cone darker.
    if (z > 0.42f) c = scale(c, 0.55f);
    // Soot towards the nozzles.
    if (z < -0.36f) c = scale(c, 1.0f - 0.6f * std::clamp((-0.36f - z) / 0.1f, 0.0f, 1.0f));
    // Engine bulges from below.
    if (!upper && std::fabs(ax - jet::kEngineX) < jet::kEngineRadius && z < jet::kEngineFrontZ)
      c = scale(c, 0.8f + 0.2f * std::cos((ax - jet::kEngineX) / jet::kEngineRadius * 1.5f));
  }
  // Canopy glass.
  if (upper) {
    float u = x / jet::kCanopyWidth, v = (z - jet::kCanopyZ) / jet::kCanopyLength;
    float r = u * u + v * v;
    if (r <= 1.05f) {
      Colour glass{0.03f, 0.07f, 0.16f};
      float highlight = std::exp(-std::pow((u + 0.35f) * 3.0f, 2.0f)) * std::clamp(1.0f - r, 0.0f, 1.0f);
      c = mix(glass, {0.85f, 0.95f, 1.0f}, highlight * 0.8f);
      if (std::fabs(v + 0.2f) < 0.04f) c = {0.25f, 0.27f, 0.3f};   // frame
    }
  }
  if (!upper) c = scale(c, 0.95f);
  return c;
}

}  // namespace

// Both plans, then the two corners on top of the upper plan.
Canvas makeJetLightmap() {
  const int size = 512;
  Canvas canvas = paintSquare(size, [](int x, int y) {
    float s = (x + 0.5f) / size, t = (y + 0.5f) / size;
    bool upper = s < 0.5f;
    float px = (s - (upper ? 0.25f : 0.75f)) * 2.0f;
    float pz = 0.5f - t;
    return planColour(px, pz, upper);
  });
  // Fins: side view with panel lines, a cyan emblem.
  const int f0x = static_cast<int>(jet::kFinS0 * size), f0y = static_cast<int>(jet::kFinT0 * size);
  const int fw = static_cast<int>(jet::kFinSpan * size), fh = static_cast<int>(0.16f * size);
  for (int y = 0; y < fh; ++y)
    for (int x = 0; x < fw; ++x) {
      float grain = fractalNoise(x / 6.0f, y / 6.0f, 71, 2);
      Colour c = scale({0.85f, 0.88f, 0.93f}, 0.7f + 0.15f * grain + 0.15f * (1.0f - static_cast<float>(y) / fh));
      if (y % 14 == 0 || x % 20 == 0) c = scale(c, 0.5f);
      canvas.at(f0x + x, f0y + y) = c;
    }
  Mask emblem = renderTextToFit("Z", Font::kSansBold, fw / 2, fh / 2, 0, 0);
  Mask placed = place(emblem, size, size, f0x + fw / 2 - emblem.width / 2 + 6, f0y + fh / 3 - emblem.height / 4);
  canvas.cover(placed, {0.1f, 0.8f, 1.0f});
  // Nozzle interior: glowing orange core, dark rim.
  const float ns = jet::kNozzleS * size, nt = jet::kNozzleT * size, nr = jet::kNozzleUvRadius * size * 1.2f;
  for (int y = static_cast<int>(nt - nr); y <= static_cast<int>(nt + nr); ++y)
    for (int x = static_cast<int>(ns - nr); x <= static_cast<int>(ns + nr); ++x) {
      float d = std::hypot(x + 0.5f - ns, y + 0.5f - nt) / nr;
      if (d > 1.0f) continue;
      float k = std::pow(1.0f - d, 1.5f);
      float ribs = 0.85f + 0.15f * std::cos(std::atan2(y - nt, x - ns) * 12.0f);
      canvas.at(x, y) = scale(Colour{1.0f * k + 0.1f, 0.45f * k * k + 0.05f, 0.1f * k + 0.05f}, ribs);
    }
  return canvas;
}
