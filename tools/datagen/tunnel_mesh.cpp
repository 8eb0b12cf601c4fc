// The intro's tunnel segment: sixteen recessed, louvred panels around, three ribs
// (half ribs at both ends, so joined copies show one full rib, and one in the
// middle) and open slots along two helices, so the spin shows.
#include <cmath>

#include "tools/datagen/mesh_builder.h"
#include "tools/datagen/meshes.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSides = 16;
constexpr float kWallRadius = 0.8f;     // panel frame
constexpr float kRibRadius = 0.66f;     // inner face of a rib
constexpr float kRecess = 0.045f;       // how far a panel sits behind its frame
constexpr float kMargin = 0.035f;       // frame width around a panel

// Frame of one side: the facet's centre direction and tangent in the x-z plane.
struct Side {
  Vec3 centre, tangent;
  float halfChord, distance;   // half width and distance from the axis, at the wall radius
};

// The side k of the polygon at radius r.
Side side(int k, float r) {
  float mid = (k + 0.5f) * 2.0f * kPi / kSides;
  float half = kPi / kSides;
  return {{std::cos(mid), 0, std::sin(mid)}, {-std::sin(mid), 0, std::cos(mid)}, r * std::sin(half), r * std::cos(half)};
}

// A point on a side's plane: u across the side, y along the axis, `out` further from the axis.
Vec3 onSide(const Side& s, float u, float y, float out) {
  return s.centre * (s.distance + out) + s.tangent * u + Vec3{0, y, 0};
}

// Texture coordinates: around the tunnel in s, along it in t.
Uv uvOf(int k, float u, const Side& s, float y) {
  return {(k + 0.5f + 0.5f * u / s.halfChord) / kSides, y + 0.5f};
}

// The plate of a panel as a row of slanted louvres across the side: each strip
// runs from facing the axis (bright under the light there) to tilted away (dark),
// then steps back up, so every plate reads as ribbed metal.
void louvres(MeshBuilder& b, int k, const Side& s, float u0, float u1, float y0, float y1) {
  const int strips = 4;
  const float slant = 0.028f;
  Vec3 facing = s.centre * -1.0f;
  Vec3 tilted = normalise(s.centre * -0.45f + s.tangent * -0.9f);
  auto uv = [&](float u, float y) { return uvOf(k, u, s, y); };
  for (int i = 0; i < strips; ++i) {
    float ua = u0 + (u1 - u0) * i / strips, ub = u0 + (u1 - u0) * (i + 1) / strips;
    Vec3 a0 = onSide(s, ua, y0, kRecess), a1 = onSide(s, ua, y1, kRecess);
    Vec3 b0 = onSide(s, ub, y0, kRecess + slant), b1 = onSide(s, ub, y1, kRecess + slant);
    b.quad({a0, facing, uv(ua, y0)}, {b0, tilted, uv(ub, y0)}, {b1, tilted, uv(ub, y1)}, {a1, facing, uv(ua, y1)});
    if (i + 1 < strips) {
      // The step back up to the next strip faces along the wall, towards its low side.
      Vec3 c0 = onSide(s, ub, y0, kRecess), c1 = onSide(s, ub, y1, kRecess);
      b.flatQuad(b0, c0, c1, b1, s.tangent * -1.0f + facing * 0.2f, uv(ub, y0), uv(ub, y0), uv(ub, y1), uv(ub, y1));
    }
  }
}

// One panel between y0 and y1 on side k: a frame of four bevels and a recessed
// louvred plate, or an open slot (frame only) when `open`.
void panel(MeshBuilder& b, int k, float y0, float y1, bool open) {
  Side s = side(k, kWallRadius);
  Vec3 inward = s.centre * -1.0f;
  float u0 = -s.halfChord, u1 = s.halfChord;
  float iu0 = u0 + kMargin, iu1 = u1 - kMargin, iy0 = y0 + kMargin, iy1 = y1 - kMargin;
  Vec3 o00 = onSide(s, u0, y0, 0), o10 = onSide(s, u1, y0, 0), o11 = onSide(s, u1, y1, 0), o01 = onSide(s, u0, y1, 0);
  Vec3 i00 = onSide(s, iu0, iy0, kRecess), i10 = onSide(s, iu1, iy0, kRecess);
  Vec3 i11 = onSide(s, iu1, iy1, kRecess), i01 = onSide(s, iu0, iy1, kRecess);
  auto uv = [&](float u, float y) { return uvOf(k, u, s, y); };
  // Bevels, each sloping from the frame down to the plate.
  b.flatQuad(o00, o10, i10, i00, inward, uv(u0, y0), uv(u1, y0), uv(iu1, iy0), uv(iu0, iy0));
  b.flatQuad(o10, o11, i11, i10, inward, uv(u1, y0), uv(u1, y1), uv(iu1, iy1), uv(iu1, iy0));
  b.flatQuad(o11, o01, i01, i11, inward, uv(u1, y1), uv(u0, y1), uv(iu0, iy1), uv(iu1, iy1));
  b.flatQuad(o01, o00, i00, i01, inward, uv(u0, y1), uv(u0, y0), uv(iu0, iy0), uv(iu0, iy1));
  if (!open) louvres(b, k, s, iu0, iu1, iy0, iy1);
}

// A rib from y0 to y1: an inner face at the rib radius and two side walls.
void rib(MeshBuilder& b, float y0, float y1) {
  for (int k = 0; k < kSides; ++k) {
    Side wall = side(k, kWallRadius), inner = side(k, kRibRadius);
    Vec3 inward = wall.centre * -1.0f;
    Vec3 w0a = onSide(wall, -wall.halfChord, y0, 0), w0b = onSide(wall, wall.halfChord, y0, 0);
    Vec3 w1a = onSide(wall, -wall.halfChord, y1, 0), w1b = onSide(wall, wall.halfChord, y1, 0);
    Vec3 r0a = onSide(inner, -inner.halfChord, y0, 0), r0b = onSide(inner, inner.halfChord, y0, 0);
    Vec3 r1a = onSide(inner, -inner.halfChord, y1, 0), r1b = onSide(inner, inner.halfChord, y1, 0);
    float s0 = static_cast<float>(k) / kSides, s1 = static_cast<float>(k + 1) / kSides;
    // The inner face shades from facing the axis to turned away across each side,
    // sixteen bright-to-dark sweeps that make the rib's turn visible.
    Vec3 away = normalise(wall.centre * -0.6f + wall.tangent * 0.8f);
    b.quad({r0a, inward, {s0, y0 + 0.5f}}, {r0b, away, {s1, y0 + 0.5f}}, {r1b, away, {s1, y1 + 0.5f}},
           {r1a, inward, {s0, y1 + 0.5f}});
    b.flatQuad(w0a, w0b, r0b, r0a, {0, -1, 0}, {s0, y0 + 0.5f}, {s1, y0 + 0.5f}, {s1, y0 + 0.5f}, {s0, y0 + 0.5f});
    b.flatQuad(w1a, w1b, r1b, r1a, {0, 1, 0}, {s0, y1 + 0.5f}, {s1, y1 + 0.5f}, {s1, y1 + 0.5f}, {s0, y1 + 0.5f});
  }
}

}  // namespace

// Ribs at the ends and the middle; two rows of panels in each half, with slots
// along two helices, one slot left closed so the helices differ.
mesh::AmlMesh makeTunnelSegment() {
  MeshBuilder b;
  const float ribHalf = 0.035f;
  rib(b, -0.5f, -0.5f + ribHalf);
  rib(b, -ribHalf, ribHalf);
  rib(b, 0.5f - ribHalf, 0.5f);
  const float rows[4][2] = {{-0.5f + ribHalf, -0.25f}, {-0.25f, -ribHalf}, {ribHalf, 0.25f}, {0.25f, 0.5f - ribHalf}};
  for (int row = 0; row < 4; ++row)
    for (int k = 0; k < kSides; ++k) {
      // Slots in two helices: each row turns the pattern by four sides, so the next
      // copy continues it and the spin reads as a screw.
      bool open = (k + 4 * row) % 8 < 2 && !(row == 0 && k == 6);
      panel(b, k, rows[row][0], rows[row][1], open);
    }
  return b.mesh;
}
