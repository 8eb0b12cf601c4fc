// The three meshes load through the demo's reader with no refusal, and have the
// sizes, axes, facing and emitter places the scenes are drawn for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <string>
#include <vector>

#include "mesh/memory_input_stream.h"
#include "render/jpeg_texture.h"
#include "mesh/mesh_set.h"
#include "tests/datagen/data_folder.h"

namespace {

struct V3 {
  float x, y, z;
};

// A file read through MeshSet::load; the bytes stay alive beside the set.
struct LoadedMesh {
  std::vector<uint8_t> bytes;
  mesh::MeshSet set;
  mesh::AmlResult result;
  const mesh::Mesh& mesh() const { return set.meshes[0]; }
};

// Reads a generated mesh file into `out` without ending the process on a fault.
void load(const std::string& file, LoadedMesh& out) {
  out.bytes = datagen_test::readFile(file);
  mesh::MemoryInputStream stream(out.bytes.data(), out.bytes.size(), file.c_str());
  out.result = out.set.load(stream, nullptr);
}

// Position of vertex v (through its position reference).
V3 positionOf(const mesh::Mesh& m, int v) {
  int32_t p;
  std::memcpy(&p, &m.vertices[v * m.vsize + m.offsetOfType(mesh::kTypePosition)], 4);
  return {m.gvertices[3 * p], m.gvertices[3 * p + 1], m.gvertices[3 * p + 2]};
}
// Normal of vertex v.
V3 normalOf(const mesh::Mesh& m, int v) {
  const float* n = &m.vertices[v * m.vsize + m.offsetOfType(mesh::kTypeNormal)];
  return {n[0], n[1], n[2]};
}

// Sum over triangles of area x (mean corner normal . direction(centroid)): positive
// when the normals point the way `direction` does (outwards for a solid).
template <typename Direction>
double facingScore(const mesh::Mesh& m, Direction direction) {
  double score = 0;
  for (int f = 0; f < m.face_count; ++f) {
    V3 p[3], n{0, 0, 0};
    for (int c = 0; c < 3; ++c) {
      int v = m.faces[3 * f + c];
      p[c] = positionOf(m, v);
      V3 k = normalOf(m, v);
      n = {n.x + k.x, n.y + k.y, n.z + k.z};
    }
    V3 e1{p[1].x - p[0].x, p[1].y - p[0].y, p[1].z - p[0].z}, e2{p[2].x - p[0].x, p[2].y - p[0].y, p[2].z - p[0].z};
    double area = 0.5 * std::sqrt(std::pow(e1.y * e2.z - e1.z * e2.y, 2) + std::pow(e1.z * e2.x - e1.x * e2.z, 2) +
                                  std::pow(e1.x * e2.y - e1.y * e2.x, 2));
    V3 centroid{(p[0].x + p[1].x + p[2].x) / 3, (p[0].y + p[1].y + p[2].y) / 3, (p[0].z + p[1].z + p[2].z) / 3};
    V3 d = direction(centroid);
    score += area * (n.x * d.x + n.y * d.y + n.z * d.z) / 3;
  }
  return score;
}

// Axis-aligned bounds.
struct Box {
  V3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  void add(V3 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
};

// Bounds of the position table.
Box boundsOf(const mesh::Mesh& m) {
  Box b;
  for (int i = 0; i < m.gvertex_count; ++i) b.add({m.gvertices[3 * i], m.gvertices[3 * i + 1], m.gvertices[3 * i + 2]});
  return b;
}

}  // namespace

TEST_F(DataFolder, EveryMeshLoadsWithTheThreeAttributesAndUsableNormals) {
  for (const char* file : {"lentokone.AML", "teknotunneli.AML", "rinkeli.AML"}) {
    SCOPED_TRACE(file);
    LoadedMesh loaded;
    load(path(file), loaded);
    ASSERT_EQ(loaded.result.fault, mesh::AmlFault::kNone) << loaded.result.message;
    ASSERT_EQ(loaded.set.count, 1);
    const mesh::Mesh& m = loaded.mesh();
    EXPECT_EQ(m.attrib_count, 3);
    EXPECT_EQ(m.vsize, 6);
    EXPECT_GT(m.face_count, 100);
    for (int v = 0; v < m.vertex_count; ++v) {
      V3 n = normalOf(m, v);
      ASSERT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0, 1e-3) << "vertex " << v << " has no direction";
      const float* uv = &m.vertices[v * m.vsize + m.offsetOfType(mesh::kTypeTexCoord)];
      ASSERT_TRUE(uv[0] >= 0 && uv[0] <= 1 && uv[1] >= 0 && uv[1] <= 1) << "vertex " << v << " samples off the picture";
    }
  }
}

TEST_F(DataFolder, TunnelSegmentIsOneUnitAlongYAndLitFromItsAxis) {
  LoadedMesh loaded;
  load(path("teknotunneli.AML"), loaded);
  ASSERT_EQ(loaded.result.fault, mesh::AmlFault::kNone);
  const mesh::Mesh& m = loaded.mesh();
  Box b = boundsOf(m);
  EXPECT_FLOAT_EQ(b.hi.y - b.lo.y, 1.0f);
  // Copies one unit apart join: the outline at one end is the outline at the other.
  std::vector<std::pair<float, float>> low, high;
  for (int i = 0; i < m.gvertex_count; ++i) {
    const float* p = &m.gvertices[3 * i];
    float r = std::hypot(p[0], p[2]);
    EXPECT_TRUE(r >= 0.6f && r <= 1.0f) << "radius " << r;
    if (p[1] == b.lo.y) low.push_back({p[0], p[2]});
    if (p[1] == b.hi.y) high.push_back({p[0], p[2]});
  }
  std::sort(low.begin(), low.end());
  std::sort(high.begin(), high.end());
  EXPECT_FALSE(low.empty());
  EXPECT_EQ(low, high);
  // The light sits on the axis: the wall faces it.
  double inward = facingScore(m, [](V3 p) { return V3{-p.x, 0, -p.z}; });
  EXPECT_GT(inward, 0);
}

TEST_F(DataFolder, RingLiesInTheXYPlaneWithRoomForTheCamera) {
  LoadedMesh loaded;
  load(path("rinkeli.AML"), loaded);
  ASSERT_EQ(loaded.result.fault, mesh::AmlFault::kNone);
  const mesh::Mesh& m = loaded.mesh();
  Box b = boundsOf(m);
  EXPECT_LT(b.hi.z - b.lo.z, 0.6f);
  EXPECT_NEAR(b.hi.x + b.lo.x, 0.0f, 0.3f);
  EXPECT_NEAR(b.hi.y + b.lo.y, 0.0f, 0.3f);
  // Outer extent per twelfth of the turn: a ring whose turn shows is not the same in every direction.
  float reach[12] = {};
  float innermost = 1e9f;
  for (int i = 0; i < m.gvertex_count; ++i) {
    const float* p = &m.gvertices[3 * i];
    float r = std::hypot(p[0], p[1]);
    innermost = std::min(innermost, r);
    int sector = static_cast<int>(std::floor((std::atan2(p[1], p[0]) + M_PI) / (2 * M_PI) * 12)) % 12;
    reach[sector] = std::max(reach[sector], r);
  }
  // Ring k's centre is (1.25 cos(t + 2.25k), 1.25 sin(t + k)) off the camera's path: up to
  // 1.25 * sqrt(2) away, and the view spreads about 0.2 around the camera as it crosses.
  EXPECT_GT(innermost, 1.25f * std::sqrt(2.0f) + 0.2f) << "the camera would cut through a ring";
  EXPECT_GT(*std::max_element(reach, reach + 12) - *std::min_element(reach, reach + 12), 0.05f);
  double outward = facingScore(m, [](V3 p) { return p; });
  EXPECT_GT(outward, 0);
}

TEST_F(DataFolder, JetPointsItsNoseToPlusZWithNozzlesAtTheEmitters) {
  LoadedMesh loaded;
  load(path("lentokone.AML"), loaded);
  ASSERT_EQ(loaded.result.fault, mesh::AmlFault::kNone);
  const mesh::Mesh& m = loaded.mesh();
  Box b = boundsOf(m);
  EXPECT_NEAR(b.hi.z - b.lo.z, 1.0f, 0.05f);
  EXPECT_NEAR(b.lo.z, -0.489f, 0.002f) << "the exhausts are emitted at z = -0.489";
  EXPECT_NEAR(b.hi.x - b.lo.x, 0.9f, 0.05f) << "wingspan";
  // The nose is the narrow end: near +z the jet is thin, at the tail it is not.
  float noseWidth = 0, tailWidth = 0;
  double leftX = 0, leftY = 0, rightX = 0, rightY = 0;
  int left = 0, right = 0;
  for (int i = 0; i < m.gvertex_count; ++i) {
    const float* p = &m.gvertices[3 * i];
    if (p[2] > b.hi.z - 0.1f) noseWidth = std::max(noseWidth, std::fabs(p[0]));
    if (p[2] < -0.3f) tailWidth = std::max(tailWidth, std::fabs(p[0]));
    // Rim of the nozzle ends: every position at the emitter plane belongs to a nozzle.
    if (p[2] <= b.lo.z + 0.001f) {
      EXPECT_TRUE(std::fabs(p[0]) > 0.015f && std::fabs(p[0]) < 0.065f && p[1] > -0.07f && p[1] < -0.02f)
          << "(" << p[0] << ", " << p[1] << ") at the nozzle plane is outside the nozzles";
      (p[0] < 0 ? leftX : rightX) += p[0];
      (p[0] < 0 ? leftY : rightY) += p[1];
      ++(p[0] < 0 ? left : right);
    }
  }
  EXPECT_LT(noseWidth, 0.06f);
  EXPECT_GT(tailWidth, 0.15f);
  ASSERT_GT(left, 0);
  ASSERT_GT(right, 0);
  EXPECT_NEAR(leftX / left, -0.04, 0.005);
  EXPECT_NEAR(rightX / right, 0.04, 0.005);
  EXPECT_NEAR(leftY / left, -0.045, 0.005);
  EXPECT_NEAR(rightY / right, -0.045, 0.005);
  double outward = facingScore(m, [](V3 p) { return V3{p.x, p.y, p.z}; });
  EXPECT_GT(outward, 0);
}

TEST_F(DataFolder, JetSamplesItsLightMapOnlyWhereItIsPainted) {
  LoadedMesh loaded;
  load(path("lentokone.AML"), loaded);
  ASSERT_EQ(loaded.result.fault, mesh::AmlFault::kNone);
  render::RgbImage map;
  ASSERT_EQ(render::readJpeg(path("lennokki-lightmap.jpg").c_str(), map).fault,
            render::JpegFault::kNone);
  const mesh::Mesh& m = loaded.mesh();
  int unpainted = 0;
  for (int v = 0; v < m.vertex_count; ++v) {
    const float* uv = &m.vertices[v * m.vsize + m.offsetOfType(mesh::kTypeTexCoord)];
    int x = std::clamp(static_cast<int>(uv[0] * map.width), 0, map.width - 1);
    int y = std::clamp(static_cast<int>(uv[1] * map.height), 0, map.height - 1);
    const uint8_t* p = &map.pixels[y * map.rowBytes + x * 3];
    // The picture's background is near black: a vertex there has lost its paint.
    if (std::max({p[0], p[1], p[2]}) < 30) ++unpainted;
  }
  EXPECT_EQ(unpainted, 0) << "of " << m.vertex_count << " vertices";
}
