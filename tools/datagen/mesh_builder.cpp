#include "tools/datagen/mesh_builder.h"

// Position index, reusing an equal stored position.
int MeshBuilder::position(Vec3 p) {
  auto key = std::make_tuple(p.x, p.y, p.z);
  auto found = positions_.find(key);
  if (found != positions_.end()) return found->second;
  int index = mesh.addPosition(p.x, p.y, p.z);
  positions_.emplace(key, index);
  return index;
}

// Three new vertices and one triangle.
void MeshBuilder::triangle(const Corner& a, const Corner& b, const Corner& c) {
  int v[3];
  const Corner* corners[3] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    const Corner& k = *corners[i];
    v[i] = mesh.addVertex(position(k.position), {k.normal.x, k.normal.y, k.normal.z}, {k.uv.s, k.uv.t});
  }
  mesh.addTriangle(v[0], v[1], v[2]);
}

// Two triangles sharing the diagonal a-c.
void MeshBuilder::quad(const Corner& a, const Corner& b, const Corner& c, const Corner& d) {
  triangle(a, b, c);
  triangle(a, c, d);
}

// Flat-shaded quad.
void MeshBuilder::flatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 facing, Uv ua, Uv ub, Uv uc, Uv ud) {
  Vec3 n = faceNormal(a, b, c, facing);
  if (dot(n, n) == 0) n = faceNormal(a, c, d, facing);
  quad({a, n, ua}, {b, n, ub}, {c, n, uc}, {d, n, ud});
}

// Cross product of two edges, flipped towards `facing`.
Vec3 faceNormal(Vec3 a, Vec3 b, Vec3 c, Vec3 facing) {
  Vec3 n = normalise(cross(b - a, c - a));
  return dot(n, facing) < 0 ? n * -1.0f : n;
}
