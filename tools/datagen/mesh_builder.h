// Building meshes for the AML writer: triangles with their own normals and
// texture coordinates over shared positions (equal positions are stored once).
#pragma once

#include <cmath>
#include <map>
#include <tuple>

#include "mesh/aml_writer.h"

struct Vec3 {
  float x = 0, y = 0, z = 0;
};
// Vector arithmetic.
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// Unit vector (the zero vector stays zero).
inline Vec3 normalise(Vec3 a) {
  float l = std::sqrt(dot(a, a));
  return l > 0 ? a * (1.0f / l) : a;
}

struct Uv {
  float s = 0, t = 0;
};

class MeshBuilder {
 public:
  // One corner: where, which way it faces, where it samples the texture.
  struct Corner {
    Vec3 position;
    Vec3 normal;
    Uv uv;
  };
  // Adds a triangle; each corner gets a vertex of its own.
  void triangle(const Corner& a, const Corner& b, const Corner& c);
  // Adds a quad a-b-c-d as two triangles (a, b, c) and (a, c, d).
  void quad(const Corner& a, const Corner& b, const Corner& c, const Corner& d);
  // Adds a flat quad: one normal from its corners, turned to point along `facing`.
  void flatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 facing, Uv ua, Uv ub, Uv uc, Uv ud);

  mesh::AmlMesh mesh;

 private:
  // Index of a position, stored once per distinct value.
  int position(Vec3 p);
  std::map<std::tuple<float, float, float>, int> positions_;
};

// Normal of triangle a-b-c, turned to point along `facing`.
Vec3 faceNormal(Vec3 a, Vec3 b, Vec3 c, Vec3 facing);
