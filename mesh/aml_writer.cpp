// AML writer: the byte layout the reader expects, built up in memory.
#include "mesh/aml_writer.h"

#include <cstdio>
#include <cstring>

namespace mesh {

namespace {

// Appends the low `width` bytes of value, least significant first.
void appendLittleEndian(std::vector<uint8_t>& bytes, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

// Position reference, normal, texture coordinates, each in the words it uses.
std::vector<uint8_t> AmlMesh::usualLayout() { return {1, 3, 2}; }

// Sum of the attribute sizes.
int AmlMesh::vsize() const {
  int sum = 0;
  for (uint8_t size : attribSizes) sum += size;
  return sum;
}

// Positions as written to the header.
int AmlMesh::positionCount() const { return static_cast<int>(positions.size() / 3); }

// Vertices as written to the header (0 when vsize is 0).
int AmlMesh::vertexCount() const {
  int stride = vsize();
  return stride > 0 ? static_cast<int>(words.size() / stride) : 0;
}

// Triangles as written to the header.
int AmlMesh::faceCount() const { return static_cast<int>(faces.size() / 3); }

// Appends a position and returns its index.
int AmlMesh::addPosition(float x, float y, float z) {
  positions.insert(positions.end(), {x, y, z});
  return positionCount() - 1;
}

// Appends a vertex in the attribute layout of this mesh; unused words are 0.
int AmlMesh::addVertex(int32_t position, Normal normal, TexCoord texCoord) {
  std::vector<uint32_t> vertex(vsize(), 0);
  const uint32_t firstWords[3][3] = {
      {amlIntWord(position), 0, 0},
      {amlFloatWord(normal.x), amlFloatWord(normal.y), amlFloatWord(normal.z)},
      {amlFloatWord(texCoord.s), amlFloatWord(texCoord.t), 0}};
  const int used[3] = {1, 3, 2};
  size_t offset = 0;
  for (size_t j = 0; j < attribSizes.size(); ++j) {
    if (j < 3) {
      for (int w = 0; w < used[j] && w < attribSizes[j]; ++w) vertex[offset + w] = firstWords[j][w];
    }
    offset += attribSizes[j];
  }
  return addVertexWords(vertex);
}

// Appends a vertex given as raw words.
int AmlMesh::addVertexWords(const std::vector<uint32_t>& vertexWords) {
  words.insert(words.end(), vertexWords.begin(), vertexWords.end());
  return vertexCount() - 1;
}

void AmlMesh::addTriangle(int a, int b, int c) {
  faces.insert(faces.end(),
               {static_cast<uint16_t>(a), static_cast<uint16_t>(b), static_cast<uint16_t>(c)});
}

uint32_t amlFloatWord(float value) {
  uint32_t word;
  std::memcpy(&word, &value, sizeof word);
  return word;
}

uint32_t amlIntWord(int32_t value) { return static_cast<uint32_t>(value); }

// Appends a little-endian signed 32-bit value.
void appendAmlInt32(std::vector<uint8_t>& bytes, int32_t value) {
  appendLittleEndian(bytes, static_cast<uint32_t>(value), 4);
}

void appendAmlMeshBlock(std::vector<uint8_t>& bytes, const AmlMesh& mesh) {
  appendLittleEndian(bytes, static_cast<uint32_t>(mesh.positionCount()), 2);
  appendLittleEndian(bytes, static_cast<uint32_t>(mesh.vertexCount()), 2);
  appendLittleEndian(bytes, static_cast<uint32_t>(mesh.faceCount()), 2);
  appendLittleEndian(bytes, static_cast<uint32_t>(mesh.attribSizes.size()), 1);
  for (uint8_t size : mesh.attribSizes) bytes.push_back(size);
  for (size_t i = 0; i < static_cast<size_t>(mesh.positionCount()) * 3; ++i) {
    appendLittleEndian(bytes, amlFloatWord(mesh.positions[i]), 4);
  }
  size_t wordCount = static_cast<size_t>(mesh.vertexCount()) * mesh.vsize();
  for (size_t i = 0; i < wordCount; ++i) appendLittleEndian(bytes, mesh.words[i], 4);
  for (size_t i = 0; i < static_cast<size_t>(mesh.faceCount()) * 3; ++i) {
    appendLittleEndian(bytes, mesh.faces[i], 2);
  }
}

// The whole file.
std::vector<uint8_t> encodeAml(const std::vector<AmlMesh>& meshes) {
  std::vector<uint8_t> bytes;
  appendAmlInt32(bytes, static_cast<int32_t>(meshes.size()));
  for (const AmlMesh& mesh : meshes) appendAmlMeshBlock(bytes, mesh);
  return bytes;
}

bool writeAmlFile(const std::string& path, const std::vector<AmlMesh>& meshes) {
  return writeAmlBytes(path, encodeAml(meshes));
}

bool writeAmlBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    std::fprintf(stderr, "Cannot write %s\n", path.c_str());
    return false;
  }
  bool ok = bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, file) == 1;
  ok = (std::fclose(file) == 0) && ok;
  if (!ok) std::fprintf(stderr, "Cannot write %s\n", path.c_str());
  return ok;
}

}  // namespace mesh
