// The jet: a lofted fuselage with a canopy, two engines whose nozzles stick out
// at the tail, diamond-section wings and tailplanes, and two canted fins. Every
// part gets texture coordinates from the light-map layout of jet_layout.h.
#include <cmath>
#include <functional>

#include "tools/datagen/jet_layout.h"
#include "tools/datagen/mesh_builder.h"
#include "tools/datagen/meshes.h"

namespace {

constexpr float kPi = 3.14159265358979f;
using Surface = std::function<Vec3(float u, float v)>;

// Texture coordinates from the plan: upper plan for surfaces facing up, lower
// plan for those facing down.
Uv planUv(Vec3 p, Vec3 normal) { return normal.y >= 0 ? jet::topUv(p.x, p.z) : jet::bottomUv(p.x, p.z); }

// Normal of a parametric surface at (u, v) by central differences, turned away
// from `inside`; (0, 0, 1) where the surface degenerates.
Vec3 surfaceNormal(const Surface& f, float u, float v, Vec3 inside) {
  const float e = 1e-3f;
  Vec3 du = f(u + e, v) - f(u - e, v), dv = f(u, v + e) - f(u, v - e);
  Vec3 n = normalise(cross(du, dv));
  if (dot(n, n) == 0) n = {0, 0, 1};
  return dot(n, f(u, v) - inside) < 0 ? n * -1.0f : n;
}

// A grid of nu x nv quads over the surface, smooth normals facing away from the
// axis point that `axis(v)` gives, texture from the plan by each quad's facing.
void loft(MeshBuilder& b, const Surface& f, const std::function<Vec3(float v)>& axis, int nu, int nv, float u0 = 0,
          float u1 = 1) {
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i) {
      float ua = u0 + (u1 - u0) * i / nu, ub = u0 + (u1 - u0) * (i + 1) / nu;
      float va = static_cast<float>(j) / nv, vb = static_cast<float>(j + 1) / nv;
      Vec3 p[4] = {f(ua, va), f(ub, va), f(ub, vb), f(ua, vb)};
      Vec3 n[4] = {surfaceNormal(f, ua, va, axis(va)), surfaceNormal(f, ub, va, axis(va)),
                   surfaceNormal(f, ub, vb, axis(vb)), surfaceNormal(f, ua, vb, axis(vb))};
      Vec3 mean = normalise(n[0] + n[1] + n[2] + n[3]);
      Uv uv[4];
      for (int k = 0; k < 4; ++k) uv[k] = planUv(p[k], mean);
      b.quad({p[0], n[0], uv[0]}, {p[1], n[1], uv[1]}, {p[2], n[2], uv[2]}, {p[3], n[3], uv[3]});
    }
}

// Superellipse section point: angle u in turns, exponent 2.6 (a rounded box).
Vec3 section(float u, float a, float b, float cy, float z) {
  float ang = 2 * kPi * u;
  float c = std::cos(ang), s = std::sin(ang);
  float px = std::copysign(std::pow(std::fabs(c), 2.0f / 2.6f), c);
  float py = std::copysign(std::pow(std::fabs(s), 2.0f / 2.6f), s);
  return {a * px, cy + b * py, z};
}

// The fuselage from the tail to the nose, closed at the tail by a flat plate.
void fuselage(MeshBuilder& b) {
  Surface f = [](float u, float v) {
    float z = jet::kTailZ + (jet::kNoseZ - 0.002f - jet::kTailZ) * v;
    return section(u, jet::halfWidth(z), jet::halfHeight(z), jet::centreY(z), z);
  };
  auto axis = [](float v) {
    float z = jet::kTailZ + (jet::kNoseZ - jet::kTailZ) * v;
    return Vec3{0, jet::centreY(z), z - 0.01f};
  };
  loft(b, f, axis, 28, 30);
  // Tail plate, facing backwards (the camera sees it), as a fan around the centre.
  const float z = jet::kTailZ;
  Vec3 centre{0, jet::centreY(z), z}, back{0, 0, -1};
  for (int i = 0; i < 28; ++i) {
    Vec3 p0 = f(static_cast<float>(i) / 28, 0), p1 = f(static_cast<float>(i + 1) / 28, 0);
    b.triangle({centre, back, jet::topUv(centre.x, z)}, {p1, back, jet::topUv(p1.x, z)}, {p0, back, jet::topUv(p0.x, z)});
  }
}

// The canopy: the upper half of an ellipsoid on the fuselage's back.
void canopy(MeshBuilder& b) {
  float base = jet::centreY(jet::kCanopyZ) + jet::halfHeight(jet::kCanopyZ) - 0.012f;
  Surface f = [base](float u, float v) {
    float ang = kPi * u;                          // across, 0 .. pi over the top
    float along = -kPi / 2 + kPi * v;             // front to back
    float r = std::cos(along);
    return Vec3{jet::kCanopyWidth * r * std::cos(ang), base + jet::kCanopyHeight * r * std::sin(ang),
                jet::kCanopyZ + jet::kCanopyLength * std::sin(along)};
  };
  auto axis = [base](float) { return Vec3{0, base - 0.02f, jet::kCanopyZ}; };
  loft(b, f, axis, 12, 12);
}

// One engine: a nacelle, a ridged nozzle ending at the emitter plane, and a dark
// interior disc just inside the nozzle end.
void engine(MeshBuilder& b, float side) {
  const float cx = side * jet::kEngineX, cy = jet::kEngineY;
  Surface nacelle = [=](float u, float v) {
    float ang = 2 * kPi * u;
    float z = jet::kEngineFrontZ + (jet::kNozzleStartZ - jet::kEngineFrontZ) * v;
    return Vec3{cx + jet::kEngineRadius * std::cos(ang), cy + jet::kEngineRadius * std::sin(ang), z};
  };
  auto axis = [=](float) { return Vec3{cx, cy, -0.4f}; };
  loft(b, nacelle, axis, 16, 2);
  Surface nozzle = [=](float u, float v) {
    float ang = 2 * kPi * u;
    float z = jet::kNozzleStartZ + (jet::kNozzleEndZ - jet::kNozzleStartZ) * v;
    float r = jet::kEngineRadius + (jet::kNozzleRadius - jet::kEngineRadius) * v;
    r *= 1.0f + 0.05f * std::cos(ang * 12.0f) * v;   // petals
    return Vec3{cx + r * std::cos(ang), cy + r * std::sin(ang), z};
  };
  loft(b, nozzle, axis, 48, 2);
  // Inside wall and the disc, both lit from behind, coloured from the nozzle corner.
  const float inner = jet::kNozzleRadius * 0.9f, deep = jet::kNozzleEndZ + 0.012f;
  Vec3 back{0, 0, -1};
  Vec3 centre{cx, cy, deep};
  for (int i = 0; i < 16; ++i) {
    float a0 = 2 * kPi * i / 16, a1 = 2 * kPi * (i + 1) / 16;
    Vec3 d0{std::cos(a0), std::sin(a0), 0}, d1{std::cos(a1), std::sin(a1), 0};
    Vec3 rim0 = Vec3{cx, cy, jet::kNozzleEndZ} + d0 * inner, rim1 = Vec3{cx, cy, jet::kNozzleEndZ} + d1 * inner;
    Vec3 in0 = Vec3{cx, cy, deep} + d0 * inner, in1 = Vec3{cx, cy, deep} + d1 * inner;
    Uv ur0 = jet::nozzleUv(d0.x * inner, d0.y * inner), ur1 = jet::nozzleUv(d1.x * inner, d1.y * inner);
    b.quad({rim0, d0 * -1.0f, ur0}, {rim1, d1 * -1.0f, ur1}, {in1, d1 * -1.0f, ur1}, {in0, d0 * -1.0f, ur0});
    b.triangle({centre, back, jet::nozzleUv(0, 0)}, {in0, back, ur0}, {in1, back, ur1});
  }
}

// A tapered plate with a diamond section, mirrored by `side`: upper and lower
// faces in two facets each, plus the tip. Plan from the layout constants.
void plate(MeshBuilder& b, float side, float rootX, float tipX, float rootFront, float rootBack, float tipFront,
           float tipBack, float y, float rootThick, float tipThick) {
  auto station = [&](float x, float front, float back, float thick, Vec3 out[4]) {
    float mid = front + (back - front) * 0.4f;
    out[0] = {side * x, y, front};            // leading edge
    out[1] = {side * x, y + thick / 2, mid};  // upper ridge
    out[2] = {side * x, y, back};             // trailing edge
    out[3] = {side * x, y - thick / 2, mid};  // lower ridge
  };
  Vec3 r[4], t[4];
  station(rootX, rootFront, rootBack, rootThick, r);
  station(tipX, tipFront, tipBack, tipThick, t);
  auto top = [](Vec3 p) { return jet::topUv(p.x, p.z); };
  auto bottom = [](Vec3 p) { return jet::bottomUv(p.x, p.z); };
  Vec3 up{0, 1, 0}, down{0, -1, 0};
  b.flatQuad(r[0], t[0], t[1], r[1], up + Vec3{0, 0, 0.3f}, top(r[0]), top(t[0]), top(t[1]), top(r[1]));
  b.flatQuad(r[1], t[1], t[2], r[2], up, top(r[1]), top(t[1]), top(t[2]), top(r[2]));
  b.flatQuad(r[0], t[0], t[3], r[3], down, bottom(r[0]), bottom(t[0]), bottom(t[3]), bottom(r[3]));
  b.flatQuad(r[3], t[3], t[2], r[2], down, bottom(r[3]), bottom(t[3]), bottom(t[2]), bottom(r[2]));
  // Tip: two triangles closing the diamond, facing outwards.
  Vec3 out{side, 0, 0};
  Vec3 n = faceNormal(t[0], t[1], t[2], out);
  b.triangle({t[0], n, top(t[0])}, {t[1], n, top(t[1])}, {t[2], n, top(t[2])});
  n = faceNormal(t[0], t[3], t[2], out);
  b.triangle({t[0], n, bottom(t[0])}, {t[3], n, bottom(t[3])}, {t[2], n, bottom(t[2])});
}

// A canted fin on the fuselage's back, two faces with the fin's side view.
void fin(MeshBuilder& b, float side) {
  const float thick = 0.007f;
  auto at = [&](float x, float y, float z, float offset) { return Vec3{side * (x + offset), y, z}; };
  Vec3 rootFront = at(jet::kFinRootX, jet::kFinRootY, jet::kFinRootFront, 0);
  Vec3 rootBack = at(jet::kFinRootX, jet::kFinRootY, jet::kFinRootBack, 0);
  Vec3 tipFront = at(jet::kFinTipX, jet::kFinTipY, jet::kFinTipFront, 0);
  Vec3 tipBack = at(jet::kFinTipX, jet::kFinTipY, jet::kFinTipBack, 0);
  float midRoot = jet::kFinRootFront + (jet::kFinRootBack - jet::kFinRootFront) * 0.4f;
  float midTip = jet::kFinTipFront + (jet::kFinTipBack - jet::kFinTipFront) * 0.4f;
  auto uv = [](Vec3 p) { return jet::finUv(p.z, p.y); };
  for (float face : {1.0f, -1.0f}) {
    Vec3 ridgeRoot = at(jet::kFinRootX, jet::kFinRootY, midRoot, face * thick / 2);
    Vec3 ridgeTip = at(jet::kFinTipX, jet::kFinTipY, midTip, face * thick / 2 * 0.6f);
    // Facing: outwards for the outer face, inwards for the inner one, tilted by the cant.
    Vec3 facing{side * face, -0.25f * face, 0};
    b.flatQuad(rootFront, ridgeRoot, ridgeTip, tipFront, facing, uv(rootFront), uv(ridgeRoot), uv(ridgeTip), uv(tipFront));
    b.flatQuad(ridgeRoot, rootBack, tipBack, ridgeTip, facing, uv(ridgeRoot), uv(rootBack), uv(tipBack), uv(ridgeTip));
  }
}

}  // namespace

// All parts in one mesh.
mesh::AmlMesh makeJet() {
  MeshBuilder b;
  fuselage(b);
  canopy(b);
  for (float side : {-1.0f, 1.0f}) {
    engine(b, side);
    plate(b, side, jet::kWingRootX - 0.01f, jet::kWingTipX, jet::kWingRootFront, jet::kWingRootBack,
          jet::kWingTipFront, jet::kWingTipBack, jet::kWingY, 0.016f, 0.005f);
    plate(b, side, jet::kTailRootX - 0.01f, jet::kTailTipX, jet::kTailRootFront, jet::kTailRootBack,
          jet::kTailTipFront, jet::kTailTipBack, jet::kWingY - 0.005f, 0.01f, 0.004f);
    fin(b, side);
  }
  return b.mesh;
}
