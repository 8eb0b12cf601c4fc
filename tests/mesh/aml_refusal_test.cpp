// Files the AML reader refuses: each fault found, over streams that know their
// size and streams that do not (the message start-up makes of one: tests/demo).
#include <gtest/gtest.h>

#include <functional>

#include "mesh/input_stream.h"
#include "tests/mesh/mesh_fixtures.h"

using mesh_fixtures::triangle;

namespace {

// A memory stream that does not tell its size, so that only failed reads show the end.
class UnsizedStream : public MemoryInputStream {
 public:
  using MemoryInputStream::MemoryInputStream;
  int64_t bytesLeft() override { return -1; }
};

// The bytes of a file with one triangle mesh, after a change to the mesh.
std::vector<uint8_t> triangleWith(const std::function<void(AmlMesh&)>& change) {
  AmlMesh m = triangle();
  change(m);
  return encodeAml({m});
}

// The triangle file (or the given bytes) without its last `dropped` bytes.
std::vector<uint8_t> cut(size_t dropped, std::vector<uint8_t> bytes = encodeAml({triangle()})) {
  bytes.resize(bytes.size() - dropped);
  return bytes;
}

struct RefusalCase {
  const char* name;
  std::function<std::vector<uint8_t>()> bytes;
  AmlFault fault;
  const char* message;
};

// Triangle file: 4 count + 7 header + 3 sizes + 36 positions + 72 vertices + 6 faces = 128.
const RefusalCase kRefusals[] = {
    {"Empty", [] { return std::vector<uint8_t>{}; }, AmlFault::kEndsEarly, "the file ends early, in the mesh count"},
    // Two meshes (252 bytes) cut inside the second, past what the mesh count alone rules out.
    {"InHeader", [] { return cut(120, encodeAml({triangle(), triangle()})); }, AmlFault::kEndsEarly,
     "in the header of mesh 1"},
    {"InSizes", [] { return cut(116, encodeAml({triangle(), triangle()})); }, AmlFault::kEndsEarly,
     "in the attribute sizes of mesh 1"},
    {"InPositions", [] { return cut(84); }, AmlFault::kEndsEarly, "in the position table of mesh 0"},
    {"InLastVertex", [] { return cut(7); }, AmlFault::kEndsEarly, "in the vertex table of mesh 0"},
    {"InTriangles", [] { return cut(1); }, AmlFault::kEndsEarly, "in the triangle table of mesh 0"},
    {"MissingSecondMesh",
     [] {
       auto bytes = encodeAml({triangle(), triangle()});
       return cut(124, bytes);
     },
     AmlFault::kEndsEarly, "the file ends early"},
    {"HugeMeshCount",
     [] {
       std::vector<uint8_t> bytes;
       appendAmlInt32(bytes, 0x7FFFFFFF);
       appendAmlMeshBlock(bytes, triangle());
       return bytes;
     },
     AmlFault::kTooManyMeshes, "the mesh count 2147483647 is above 65535"},
    {"MoreMeshesThanTheFileHolds",
     [] {
       std::vector<uint8_t> bytes;
       appendAmlInt32(bytes, 1000);
       appendAmlMeshBlock(bytes, triangle());
       return bytes;
     },
     AmlFault::kEndsEarly, "the file ends early"},
    {"NegativeMeshCount",
     [] {
       std::vector<uint8_t> bytes;
       appendAmlInt32(bytes, -1);
       appendAmlMeshBlock(bytes, triangle());
       return bytes;
     },
     AmlFault::kNegativeMeshCount, "the mesh count -1 is negative"},
    {"SeventeenAttributes", [] { return triangleWith([](AmlMesh& m) { m.attribSizes.assign(17, 3); m.words.clear(); }); },
     AmlFault::kTooManyAttributes, "mesh 0 declares 17 attributes, more than 16"},
    {"TwoAttributes", [] { return triangleWith([](AmlMesh& m) { m.attribSizes = {1, 3}; m.words.clear(); }); },
     AmlFault::kTooFewAttributes, "mesh 0 declares 2 attributes, fewer than the 3 it needs"},
    {"PositionWithoutWords", [] { return triangleWith([](AmlMesh& m) { m.attribSizes = {0, 3, 2}; }); },
     AmlFault::kAttributeTooSmall, "mesh 0: attribute 0 has 0 words, its type uses 1"},
    {"ShortNormal", [] { return triangleWith([](AmlMesh& m) { m.attribSizes = {1, 2, 3}; }); },
     AmlFault::kAttributeTooSmall, "mesh 0: attribute 1 has 2 words, its type uses 3"},
    {"ShortTexCoord", [] { return triangleWith([](AmlMesh& m) { m.attribSizes = {1, 4, 1}; }); },
     AmlFault::kAttributeTooSmall, "mesh 0: attribute 2 has 1 words, its type uses 2"},
    {"TriangleIndexAtVertexCount", [] { return triangleWith([](AmlMesh& m) { m.faces[2] = 3; }); },
     AmlFault::kFaceIndex, "mesh 0: triangle 0 names vertex 3, not below vertex_count 3"},
    {"PositionPastTheTable", [] { return triangleWith([](AmlMesh& m) { m.words[6] = amlIntWord(3); }); },
     AmlFault::kPositionReference, "mesh 0: vertex 1 names position 3, outside its 3 positions"},
    {"NegativePosition", [] { return triangleWith([](AmlMesh& m) { m.words[12] = amlIntWord(-1); }); },
     AmlFault::kPositionReference, "mesh 0: vertex 2 names position -1, outside its 3 positions"},
};

}  // namespace

TEST(AmlRefusal, EveryFaultIsFoundWhetherOrNotTheStreamKnowsItsSize) {
  for (const RefusalCase& c : kRefusals) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = c.bytes();
    MemoryInputStream sized(bytes.data(), bytes.size());
    UnsizedStream unsized(bytes.data(), bytes.size());
    for (InputStream* stream : {static_cast<InputStream*>(&sized), static_cast<InputStream*>(&unsized)}) {
      MeshSet set;
      AmlResult result = set.load(*stream, nullptr);
      EXPECT_EQ(result.fault, c.fault) << result.message;
      EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
      EXPECT_EQ(set.count, 0) << "a refused set must not be drawn";
    }
  }
}
