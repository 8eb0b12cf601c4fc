// The mesh record, the mesh set and the AML reader with its trace and its checks.
#include "mesh/mesh_set.h"

#include <bit>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace mesh {

// Tables are taken from the file as they lie in memory: little-endian hosts only.
static_assert(std::endian::native == std::endian::little);

namespace {

// Words each of the three typed attributes uses.
constexpr int kWordsUsed[3] = {1, 3, 2};
// The smallest mesh block the reader accepts: the header and three attribute sizes.
constexpr int64_t kSmallestBlock = 7 + 3;

// printf into a string.
__attribute__((format(printf, 1, 2))) std::string formatText(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// A refusal of the given kind.
AmlResult refuse(AmlFault fault, int mesh, std::string message) {
  AmlResult result;
  result.fault = fault;
  result.mesh = mesh;
  result.message = std::move(message);
  return result;
}

// A file that ends inside the named part.
AmlResult endsEarly(int mesh, const char* where) {
  if (mesh < 0) return refuse(AmlFault::kEndsEarly, mesh, formatText("the file ends early, in %s", where));
  return refuse(AmlFault::kEndsEarly, mesh,
                formatText("the file ends early, in %s of mesh %d", where, mesh));
}

// No buffer could be had for a table.
AmlResult noMemory(int mesh, const char* table) {
  return refuse(AmlFault::kOutOfMemory, mesh, formatText("mesh %d: no memory for its %s", mesh, table));
}

// True when a table of `bytes` bytes cannot be in what is left of the stream.
bool cannotHold(InputStream& stream, int64_t bytes) {
  int64_t left = stream.bytesLeft();
  return left >= 0 && bytes > left;
}

enum class TableRead { kDone, kShort, kNoMemory };

// Reads a table of `count` elements into a new buffer, `step` elements per read.
// A stream that knows its size (and was checked to hold the table) is read straight
// into the buffer; one that does not is read into a growing piece first, so that a
// wrong count in a short stream costs no more memory than the stream holds.
template <typename T>
TableRead readTable(InputStream& stream, int64_t count, int64_t step, T*& table) {
  constexpr int64_t kPiece = 16384;
  bool sized = stream.bytesLeft() >= 0;
  if (sized) {
    table = new (std::nothrow) T[count];
    if (!table) return TableRead::kNoMemory;
    for (int64_t at = 0; at < count; at += step) {
      int64_t n = count - at < step ? count - at : step;
      if (!stream.read(table + at, static_cast<int32_t>(n * sizeof(T)))) return TableRead::kShort;
    }
    return TableRead::kDone;
  }
  std::vector<T> piece;
  int64_t readStep = step < kPiece ? (kPiece / step) * step : step;
  for (int64_t at = 0; at < count; at += readStep) {
    int64_t n = count - at < readStep ? count - at : readStep;
    piece.resize(static_cast<size_t>(at + n));
    for (int64_t k = 0; k < n; k += step) {
      int64_t one = n - k < step ? n - k : step;
      if (!stream.read(piece.data() + at + k, static_cast<int32_t>(one * sizeof(T)))) {
        return TableRead::kShort;
      }
    }
  }
  table = new (std::nothrow) T[count];
  if (!table) return TableRead::kNoMemory;
  if (count > 0) std::memcpy(table, piece.data(), static_cast<size_t>(count) * sizeof(T));
  return TableRead::kDone;
}

// Reads one of mesh i's tables (`where` in messages about its end, `what` about its
// memory), after checking that the stream can hold it.
template <typename T>
AmlResult readMeshTable(InputStream& stream, int i, int64_t count, int64_t step, T*& table,
                        const char* where, const char* what) {
  if (cannotHold(stream, count * static_cast<int64_t>(sizeof(T)))) return endsEarly(i, where);
  switch (readTable(stream, count, step, table)) {
    case TableRead::kShort: return endsEarly(i, where);
    case TableRead::kNoMemory: return noMemory(i, what);
    case TableRead::kDone: break;
  }
  return AmlResult{};
}

// Word i of a vertex table of `words` words as raw bits; 0 past its end.
uint32_t tableWord(const float* table, int64_t words, int64_t i) {
  if (i < 0 || i >= words) return 0;
  uint32_t bits;
  std::memcpy(&bits, table + i, sizeof bits);
  return bits;
}

// Bits as float, widened for "%f".
double asFloat(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Reads mesh i of the file into m, tracing as it goes; stops at the first fault.
AmlResult readMesh(InputStream& stream, FILE* out, int i, Mesh& m) {
  uint16_t g, v, f;
  uint8_t a;
  if (!stream.readU16(g) || !stream.readU16(v) || !stream.readU16(f) || !stream.readU8(a)) {
    return endsEarly(i, "the header");
  }
  m.gvertex_count = g;
  m.vertex_count = v;
  m.face_count = f;
  m.attrib_count = a;
  if (m.attrib_count > kMaxAttributes) {
    return refuse(AmlFault::kTooManyAttributes, i,
                  formatText("mesh %d declares %d attributes, more than %d", i, m.attrib_count,
                             kMaxAttributes));
  }
  if (m.attrib_count < 3) {
    return refuse(AmlFault::kTooFewAttributes, i,
                  formatText("mesh %d declares %d attributes, fewer than the 3 it needs", i,
                             m.attrib_count));
  }

  int32_t stride = 0;
  for (int j = 0; j < m.attrib_count; ++j) {
    uint8_t size;
    if (!stream.readU8(size)) return endsEarly(i, "the attribute sizes");
    m.attrib_size[j] = size;
    mesh_trace::line(out, "[%d] = %d\n", j, m.attrib_size[j]);
    stride += m.attrib_size[j];
  }
  for (int j = 0; j < 3; ++j) {
    if (m.attrib_size[j] < kWordsUsed[j]) {
      return refuse(AmlFault::kAttributeTooSmall, i,
                    formatText("mesh %d: attribute %d has %d words, its type uses %d", i, j,
                               m.attrib_size[j], kWordsUsed[j]));
    }
  }

  mesh_trace::line(out, "Reading Mesh %d:\n", i);
  mesh_trace::line(out, "  gvertex_count = %d\n", m.gvertex_count);
  mesh_trace::line(out, "  vertex_count = %d\n", m.vertex_count);
  mesh_trace::line(out, "  face_count = %d\n", m.face_count);
  mesh_trace::line(out, "  attrib_count = %d\n", m.attrib_count);
  mesh_trace::line(out, "  vsize = %d\n", stride);
  if (out) std::fflush(out);

  // Positions: one bulk read.
  int64_t positionFloats = int64_t{m.gvertex_count} * 3;
  AmlResult table = readMeshTable(stream, i, positionFloats, positionFloats > 0 ? positionFloats : 1,
                                  m.gvertices, "the position table", "positions");
  if (table.fault != AmlFault::kNone) return table;
  for (int k = 0; k < m.gvertex_count; ++k) {
    const float* p = m.gvertices + 3 * k;
    mesh_trace::line(out, "gvertex %d: %f, %f, %f\n", k, p[0], p[1], p[2]);
  }

  // Vertices: one read per vertex.
  int64_t vertexWords = int64_t{m.vertex_count} * stride;
  table = readMeshTable(stream, i, vertexWords, stride, m.vertices, "the vertex table", "vertices");
  if (table.fault != AmlFault::kNone) return table;
  if (out) {
    for (int k = 0; k < m.vertex_count; ++k) {
      int64_t first = int64_t{k} * stride;
      uint32_t w[7];
      for (int n = 0; n < 7; ++n) w[n] = tableWord(m.vertices, vertexWords, first + n);
      mesh_trace::line(out, "vertex %d: %d: %f, %f, %f      %f, %f, %f\n", k,
                       static_cast<int32_t>(w[0]), asFloat(w[1]), asFloat(w[2]), asFloat(w[3]),
                       asFloat(w[4]), asFloat(w[5]), asFloat(w[6]));
    }
  }

  // Triangles: one bulk read.
  int64_t corners = int64_t{m.face_count} * 3;
  table = readMeshTable(stream, i, corners, corners > 0 ? corners : 1, m.faces, "the triangle table",
                        "triangles");
  if (table.fault != AmlFault::kNone) return table;
  for (int k = 0; k < m.face_count; ++k) {
    const uint16_t* c = m.faces + 3 * k;
    mesh_trace::line(out, "face %d: %d, %d, %d\n", k, c[0], c[1], c[2]);
  }

  // Types: only the first three attributes have one.
  m.attrib_type[0] = kTypePosition;
  m.attrib_type[1] = kTypeNormal;
  m.attrib_type[2] = kTypeTexCoord;
  int untyped = m.resolveAttributes();
  if (untyped >= 0) {
    AmlResult result = refuse(AmlFault::kUntypedAttribute, i,
                              formatText("mesh %d: attribute %d has no type", i, untyped));
    result.attribute = untyped;
    return result;
  }

  // Every index must name an entry of its table.
  for (int64_t c = 0; c < corners; ++c) {
    if (m.faces[c] >= m.vertex_count) {
      return refuse(AmlFault::kFaceIndex, i,
                    formatText("mesh %d: triangle %d names vertex %d, not below vertex_count %d",
                               i, static_cast<int>(c / 3), m.faces[c], m.vertex_count));
    }
  }
  int positionOffset = m.offsetOfType(kTypePosition);
  for (int k = 0; k < m.vertex_count; ++k) {
    int32_t p = static_cast<int32_t>(
        tableWord(m.vertices, vertexWords, int64_t{k} * stride + positionOffset));
    if (p < 0 || p >= m.gvertex_count) {
      return refuse(AmlFault::kPositionReference, i,
                    formatText("mesh %d: vertex %d names position %d, outside its %d positions", i,
                               k, p, m.gvertex_count));
    }
  }

  // Unit normals, once per corner that uses them; a zero-length normal stays as read.
  int normalOffset = m.offsetOfType(kTypeNormal);
  for (int64_t c = 0; c < corners; ++c) {
    float* n = m.vertices + int64_t{m.faces[c]} * stride + normalOffset;
    float lengthSquared = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    if (!(lengthSquared > 0.0f) || !std::isfinite(lengthSquared)) continue;
    float scale = 1.0f / std::sqrt(lengthSquared);
    n[0] *= scale;
    n[1] *= scale;
    n[2] *= scale;
  }
  return AmlResult{};
}

}  // namespace

// Counts 0, no types, no buffers.
MeshBase::MeshBase() {
  for (int j = 0; j < kMaxAttributes; ++j) {
    attrib_size[j] = 0;
    attrib_type[j] = -1;
    attrib_of_type[j] = -1;
  }
}

MeshBase::~MeshBase() { releaseBuffers(); }

// A record with copies of other's fields and buffers.
MeshBase::MeshBase(const MeshBase& other) { copyFrom(other); }

// Replaces this record's fields and buffers by copies of other's.
MeshBase& MeshBase::operator=(const MeshBase& other) {
  if (this != &other) {
    releaseBuffers();
    copyFrom(other);
  }
  return *this;
}

// Frees and forgets the three buffers.
void MeshBase::releaseBuffers() {
  delete[] gvertices;
  delete[] vertices;
  delete[] faces;
  gvertices = nullptr;
  vertices = nullptr;
  faces = nullptr;
}

// Duplicates a buffer of n elements (null stays null).
template <typename T>
static T* duplicate(const T* source, int64_t n) {
  if (!source || n < 0) return nullptr;
  T* copy = new (std::nothrow) T[n];
  if (copy) std::memcpy(copy, source, static_cast<size_t>(n) * sizeof(T));
  return copy;
}

// Field-by-field copy with fresh buffers.
void MeshBase::copyFrom(const MeshBase& other) {
  gvertex_count = other.gvertex_count;
  vertex_count = other.vertex_count;
  face_count = other.face_count;
  attrib_count = other.attrib_count;
  std::memcpy(attrib_size, other.attrib_size, sizeof attrib_size);
  std::memcpy(attrib_type, other.attrib_type, sizeof attrib_type);
  std::memcpy(attrib_of_type, other.attrib_of_type, sizeof attrib_of_type);
  vsize = other.vsize;
  gvertices = duplicate(other.gvertices, int64_t{gvertex_count} * 3);
  vertices = duplicate(other.vertices, int64_t{vertex_count} * vsize);
  faces = duplicate(other.faces, int64_t{face_count} * 3);
}

// Sum of the sizes of the attributes before the one of this type.
int MeshBase::offsetOfType(int type) const {
  if (type < 0 || type >= kMaxAttributes) return 0;
  const int index = attrib_of_type[type];
  int offset = 0;
  for (int j = 0; j < index; ++j) offset += attrib_size[j];
  return offset;
}

// vsize from the declared sizes; attrib_of_type from the types.
int Mesh::resolveAttributes() {
  int declared = attrib_count < kMaxAttributes ? attrib_count : kMaxAttributes;
  vsize = 0;
  for (int j = 0; j < declared; ++j) vsize += attrib_size[j];
  for (int t = 0; t < declared; ++t) {
    if (attrib_type[t] == -1) return t;
    if (attrib_type[t] >= 0 && attrib_type[t] < kMaxAttributes) attrib_of_type[attrib_type[t]] = t;
  }
  return -1;
}

// Count 0 and an array of four fresh records.
MeshSet::MeshSet() : meshes(4) {}

// Reads the file, stopping at the first fault; a refused file leaves the set empty.
AmlResult MeshSet::load(InputStream& stream, FILE* out) {
  uint32_t word;
  if (!stream.readU32(word)) {
    count = 0;
    return endsEarly(-1, "the mesh count");
  }
  count = static_cast<int32_t>(word);
  mesh_trace::line(out, "Mesh count = %d\n", count);
  if (count < 0) {
    AmlResult result = refuse(AmlFault::kNegativeMeshCount, -1,
                              formatText("the mesh count %d is negative", count));
    count = 0;
    return result;
  }
  if (count > kMaxMeshCount) {
    AmlResult result = refuse(AmlFault::kTooManyMeshes, -1,
                              formatText("the mesh count %d is above %d", count, kMaxMeshCount));
    count = 0;
    return result;
  }
  if (cannotHold(stream, int64_t{count} * kSmallestBlock)) {
    AmlResult result = refuse(AmlFault::kEndsEarly, -1,
                              formatText("the file ends early: %d meshes cannot fit in it", count));
    count = 0;
    return result;
  }

  {
    LoggedArray<Mesh> fresh(count);
    meshes = fresh;
  }
  if (count > 0 && !meshes.data) {
    count = 0;
    return refuse(AmlFault::kOutOfMemory, -1, "no memory for the mesh records");
  }

  for (int i = 0; i < count; ++i) {
    AmlResult result = readMesh(stream, out, i, meshes[i]);
    if (result.fault != AmlFault::kNone) {
      // The records stay allocated, but a refused set counts as empty for drawing.
      count = 0;
      return result;
    }
  }
  return AmlResult{};
}

}  // namespace mesh
