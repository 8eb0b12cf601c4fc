// Writes meshes in the AML format, the one definition of its layout beside the
// reader: the data generator and the test fixtures both go through here.
//
// File: int32 mesh count, then one block per mesh, little-endian, no padding:
//   u16 gvertex_count, u16 vertex_count, u16 face_count, u8 attrib_count,
//   attrib_count × u8 attribute sizes in 4-byte words,
//   gvertex_count × 3 floats (positions),
//   vertex_count × vsize words (vsize = sum of the sizes),
//   face_count × 3 u16 vertex indices.
// Attribute 0 is the position reference (int32), 1 the normal (3 floats),
// 2 the texture coordinates (2 floats); the usual layout is sizes 1, 3, 2.
//
// Typical use:
//   AmlMesh m;
//   int p = m.addPosition(0, 0, 0);
//   int v = m.addVertex(p, {0, 0, 1}, {0.5f, 0.5f});
//   m.addTriangle(v, v1, v2);
//   writeAmlFile("data/x.AML", {m});
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mesh {

struct AmlMesh {
  // The usual attribute sizes: 1, 3, 2.
  static std::vector<uint8_t> usualLayout();

  // Words per attribute, attribute 0 first (at most 255 entries fit the header).
  std::vector<uint8_t> attribSizes = usualLayout();
  std::vector<float> positions;     // x, y, z per position
  std::vector<uint32_t> words;      // the vertex table, vsize() words per vertex
  std::vector<uint16_t> faces;      // three vertex indices per triangle
  // The header holds 16-bit counts: keep each table below 65536 entries.

  // Sum of the attribute sizes: words per vertex.
  int vsize() const;
  // Counts as written to the header (positions/3, words/vsize, faces/3).
  int positionCount() const;
  int vertexCount() const;
  int faceCount() const;

  // Appends a position; returns its index.
  int addPosition(float x, float y, float z);
  // Appends a vertex: position reference, normal and texture coordinates in the
  // first words of attributes 0, 1, 2; any further words (wider attributes or
  // extra attributes) are filled with 0. Returns the vertex index.
  struct Normal { float x, y, z; };
  struct TexCoord { float s, t; };
  int addVertex(int32_t position, Normal normal, TexCoord texCoord);
  // Appends a vertex from raw words (exactly vsize() of them are expected).
  int addVertexWords(const std::vector<uint32_t>& vertexWords);
  // Appends a triangle over three vertex indices.
  void addTriangle(int a, int b, int c);
};

// The bit pattern of a float or an int as a vertex word.
uint32_t amlFloatWord(float value);
uint32_t amlIntWord(int32_t value);

// Little-endian pieces, for files that need a hand-made header.
void appendAmlInt32(std::vector<uint8_t>& bytes, int32_t value);
// Appends one mesh block (header, sizes, positions, vertices, faces).
void appendAmlMeshBlock(std::vector<uint8_t>& bytes, const AmlMesh& mesh);

// The whole file: the mesh count, then every block in order.
std::vector<uint8_t> encodeAml(const std::vector<AmlMesh>& meshes);

// Writes encodeAml(meshes) to path; false (with a message on standard error) when
// the file cannot be written.
bool writeAmlFile(const std::string& path, const std::vector<AmlMesh>& meshes);
// Writes raw bytes to path, for fixtures that are not well formed.
bool writeAmlBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace mesh
