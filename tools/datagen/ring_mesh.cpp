// The ring: twelve thick blocks joined by thin bridges in the notches between
// them, one block carrying a fin on its outer edge, so the ring's turn shows.
// The ring scene swings each ring's centre up to 1.25 * sqrt(2) off the camera's
// path, and the view reaches about 0.25 around the camera as it crosses a ring,
// so nothing of the ring comes closer to its centre than 2.
#include <cmath>

#include "tools/datagen/mesh_builder.h"
#include "tools/datagen/meshes.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kBlocks = 12;
constexpr int kStepsPerBlock = 6;

// A point at angle a, radius r, depth z.
Vec3 polar(float a, float r, float z) { return {r * std::cos(a), r * std::sin(a), z}; }

// A curved band of the ring from angle a0 to a1 between radii r0 and r1 and
// depths -h..h: front and back faces, outer and inner walls (smooth), end caps.
void band(MeshBuilder& b, float a0, float a1, float r0, float r1, float h, int steps, bool caps) {
  for (int i = 0; i < steps; ++i) {
    float s0 = a0 + (a1 - a0) * i / steps, s1 = a0 + (a1 - a0) * (i + 1) / steps;
    Uv u0{s0 / (2 * kPi), 0}, u1{s1 / (2 * kPi), 0}, v0{s0 / (2 * kPi), 1}, v1{s1 / (2 * kPi), 1};
    // Front (+z) and back (-z).
    b.flatQuad(polar(s0, r0, h), polar(s1, r0, h), polar(s1, r1, h), polar(s0, r1, h), {0, 0, 1}, u0, u1, v1, v0);
    b.flatQuad(polar(s0, r0, -h), polar(s1, r0, -h), polar(s1, r1, -h), polar(s0, r1, -h), {0, 0, -1}, u0, u1, v1, v0);
    // Outer wall, normals pointing away from the centre.
    Vec3 n0 = polar(s0, 1, 0), n1 = polar(s1, 1, 0);
    b.quad({polar(s0, r1, -h), n0, u0}, {polar(s1, r1, -h), n1, u1}, {polar(s1, r1, h), n1, v1}, {polar(s0, r1, h), n0, v0});
    // Inner wall, normals pointing to the centre.
    b.quad({polar(s0, r0, -h), n0 * -1.0f, u0}, {polar(s1, r0, -h), n1 * -1.0f, u1},
           {polar(s1, r0, h), n1 * -1.0f, v1}, {polar(s0, r0, h), n0 * -1.0f, v0});
  }
  if (caps) {
    Vec3 back = {std::sin(a0), -std::cos(a0), 0};   // the start cap faces back along the ring
    b.flatQuad(polar(a0, r0, -h), polar(a0, r1, -h), polar(a0, r1, h), polar(a0, r0, h), back, {0, 0}, {1, 0}, {1, 1}, {0, 1});
    Vec3 e = {-std::sin(a1), std::cos(a1), 0};
    b.flatQuad(polar(a1, r0, -h), polar(a1, r1, -h), polar(a1, r1, h), polar(a1, r0, h), e, {0, 0}, {1, 0}, {1, 1}, {0, 1});
  }
}

}  // namespace

// Blocks of 24 degrees, notches of 6 with a thin bridge; block 0 has a fin.
mesh::AmlMesh makeRing() {
  MeshBuilder b;
  const float inner = 2.1f, outer = 2.6f, depth = 0.16f;
  const float step = 2 * kPi / kBlocks, notch = step * 0.2f;
  for (int k = 0; k < kBlocks; ++k) {
    float a0 = k * step, a1 = a0 + step - notch;
    band(b, a0, a1, inner, outer, depth, kStepsPerBlock, true);
    band(b, a1, a0 + step, inner + 0.12f, outer - 0.14f, depth * 0.35f, 1, false);
    if (k == 0) band(b, a0 + step * 0.25f, a1 - step * 0.25f, outer, outer + 0.28f, depth * 0.6f, 3, true);
    if (k % 3 == 1) band(b, a0 + step * 0.3f, a1 - step * 0.3f, inner - 0.07f, inner, depth * 0.5f, 2, true);
  }
  return b.mesh;
}
