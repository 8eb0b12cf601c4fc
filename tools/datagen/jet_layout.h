// The jet's shape and its light-map layout, shared by the mesh (jet_mesh.cpp) and
// the picture painted for it (jet_lightmap.cpp), so panel lines and light fall
// where the geometry is.
//
// Frame: nose at z = +0.5, nozzles end at z = -0.489, x to the right wing, y up.
// Light map: the left half is the plan seen from above, the right half the plan
// seen from below, both with s = 0.25 (or 0.75) + x / 2 and t = 0.5 - z; two
// empty corners of the upper plan hold the fins (side view) and the nozzle
// interior.
#pragma once

#include <algorithm>
#include <cmath>

#include "tools/datagen/mesh_builder.h"

namespace jet {

constexpr float kNoseZ = 0.5f;
constexpr float kTailZ = -0.44f;          // rear end of the fuselage body
constexpr float kNozzleEndZ = -0.489f;    // where the exhausts are emitted
constexpr float kEngineX = 0.04f;
constexpr float kEngineY = -0.045f;
constexpr float kEngineRadius = 0.024f;
constexpr float kNozzleRadius = 0.02f;
constexpr float kEngineFrontZ = -0.30f;
constexpr float kNozzleStartZ = -0.455f;
constexpr float kWingY = -0.03f;

// Fuselage half-width at z.
inline float halfWidth(float z) {
  if (z > 0.18f) {
    float t = (z - 0.18f) / (kNoseZ - 0.18f);
    return 0.05f * std::pow(std::max(0.0f, 1.0f - t * t), 0.75f);
  }
  if (z > -0.22f) return 0.05f + 0.022f * (0.18f - z) / 0.40f;
  return 0.072f;
}
// Fuselage half-height at z (above and below its centre line).
inline float halfHeight(float z) {
  if (z > 0.18f) {
    float t = (z - 0.18f) / (kNoseZ - 0.18f);
    return 0.04f * std::pow(std::max(0.0f, 1.0f - t * t), 0.75f);
  }
  if (z > -0.25f) return 0.04f;
  return 0.04f - 0.012f * (-0.25f - z) / 0.19f;
}
// Height of the fuselage's centre line at z.
inline float centreY(float z) { return z > 0.0f ? -0.012f * z / kNoseZ : -0.025f * std::min(1.0f, -z / 0.3f); }

// Wing plan: root chord along x = 0.06 from z = 0.10 to -0.34, tip chord along
// x = 0.45 from z = -0.22 to -0.32.
constexpr float kWingRootX = 0.06f, kWingTipX = 0.45f;
constexpr float kWingRootFront = 0.10f, kWingRootBack = -0.34f;
constexpr float kWingTipFront = -0.22f, kWingTipBack = -0.32f;
// Tailplane plan, x = 0.07 .. 0.21.
constexpr float kTailRootX = 0.07f, kTailTipX = 0.21f;
constexpr float kTailRootFront = -0.33f, kTailRootBack = -0.44f;
constexpr float kTailTipFront = -0.40f, kTailTipBack = -0.45f;
// Fins: root on the fuselage's back at x = 0.05, tip at x = 0.085, y = 0.14.
constexpr float kFinRootX = 0.05f, kFinTipX = 0.085f, kFinRootY = 0.0f, kFinTipY = 0.14f;
constexpr float kFinRootFront = -0.26f, kFinRootBack = -0.42f;
constexpr float kFinTipFront = -0.38f, kFinTipBack = -0.44f;
// Canopy bubble.
constexpr float kCanopyZ = 0.24f, kCanopyLength = 0.10f, kCanopyWidth = 0.03f, kCanopyHeight = 0.032f;

// Leading and trailing edge z of a tapered plan at |x| between root and tip (front > back).
inline void chordAt(float x, float rootX, float tipX, float rootFront, float rootBack, float tipFront,
                    float tipBack, float& front, float& back) {
  float t = std::clamp((std::fabs(x) - rootX) / (tipX - rootX), 0.0f, 1.0f);
  front = rootFront + (tipFront - rootFront) * t;
  back = rootBack + (tipBack - rootBack) * t;
}

// ---- light-map layout ----

// Upper plan.
inline Uv topUv(float x, float z) { return {0.25f + 0.5f * x, 0.5f - z}; }
// Lower plan.
inline Uv bottomUv(float x, float z) { return {0.75f + 0.5f * x, 0.5f - z}; }
// Fin side view: z from -0.45 .. -0.25 and y from -0.01 .. 0.15 into the upper
// plan's front-left corner (s 0.01 .. 0.13, t 0.03 .. 0.19).
constexpr float kFinS0 = 0.01f, kFinT0 = 0.03f, kFinSpan = 0.12f;
inline Uv finUv(float z, float y) {
  return {kFinS0 + (z + 0.45f) / 0.20f * kFinSpan, kFinT0 + (0.15f - y) / 0.16f * (0.16f)};
}
// Nozzle interior: a disc of radius 0.05 in s around (0.42, 0.08) (front-right corner).
constexpr float kNozzleS = 0.42f, kNozzleT = 0.08f, kNozzleUvRadius = 0.05f;
inline Uv nozzleUv(float dx, float dy) {
  return {kNozzleS + dx / kNozzleRadius * kNozzleUvRadius, kNozzleT + dy / kNozzleRadius * kNozzleUvRadius};
}

}  // namespace jet
