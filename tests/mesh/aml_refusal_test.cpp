// Files the AML reader refuses: each fault found, over streams that know their
// size and streams that do not (the message start-up makes of one: tests/demo).
#include <gtest/gtest.h>

#include <functional>

#include "mesh/input_stream.h"
#include "tests/mesh/mesh_fixtures.h"

using mesh_fixtures::triangle;

namespace {

// A memory stream that does not tell its size, so that only failed reads show the end.
class UnsizedStream : public mesh::MemoryInputStream {
 public:
  using mesh::MemoryInputStream::MemoryInputStream;
  // -1 means the size is unknown, so the reader cannot compare a count with the bytes left before
  // it reads.
  int64_t bytesLeft() override { return -1; }
};

// The bytes of a file with one triangle mesh, after a change to the mesh.
std::vector<uint8_t> triangleWith(const std::function<void(mesh::AmlMesh&)>& change) {
  mesh::AmlMesh m = triangle();
  // The change is made before encoding, and may address single words: with six words per vertex,
  // words[6] is the position reference of vertex 1 and words[12] that of vertex 2.
  change(m);
  return mesh::encodeAml({m});
}

// The triangle file (or the given bytes) without its last `dropped` bytes.
std::vector<uint8_t> cut(size_t dropped,
                         std::vector<uint8_t> bytes = mesh::encodeAml({triangle()})) {
  // dropped must not exceed the size, or the unsigned subtraction wraps around to a huge length.
  // Dropping 7 of 128 bytes leaves 121, one short of the end of the vertex table at 4 + 7 + 3 + 36
  // + 72 = 122.
  bytes.resize(bytes.size() - dropped);
  return bytes;
}

// The bytes come from a function, so a case is encoded when the test reaches it and not while the
// table is being built. The message is only a part that the real one must contain.
struct RefusalCase {
  const char* name;
  std::function<std::vector<uint8_t>()> bytes;
  mesh::AmlFault fault;
  const char* message;
};

// Triangle file: 4 count + 7 header + 3 sizes + 36 positions + 72 vertices + 6 faces = 128.
const RefusalCase kRefusals[] = {
    {"Empty", [] { return std::vector<uint8_t>{}; }, mesh::AmlFault::kEndsEarly,
     "the file ends early, in the mesh count"},
    // Two meshes (252 bytes) cut inside the second, past what the mesh count alone rules out.
    {"InHeader",
     [] {
       // The second mesh starts at byte 128, and 252 - 120 = 132 leaves 4 of its 7 header bytes.
       return cut(120, mesh::encodeAml({triangle(), triangle()}));
     },
     mesh::AmlFault::kEndsEarly, "in the header of mesh 1"},
    {"InSizes",
     [] {
       // 252 - 116 = 136 bytes leave the whole second header, which ends at 135, and one of the
       // three sizes.
       return cut(116, mesh::encodeAml({triangle(), triangle()}));
     },
     mesh::AmlFault::kEndsEarly, "in the attribute sizes of mesh 1"},
    {"InPositions", [] { return cut(84); }, mesh::AmlFault::kEndsEarly,
     "in the position table of mesh 0"},
    {"InLastVertex", [] { return cut(7); }, mesh::AmlFault::kEndsEarly,
     "in the vertex table of mesh 0"},
    {"InTriangles", [] { return cut(1); }, mesh::AmlFault::kEndsEarly,
     "in the triangle table of mesh 0"},
    {"MissingSecondMesh",
     [] {
       auto bytes = mesh::encodeAml({triangle(), triangle()});
       // A mesh block takes 124 bytes, so this removes exactly the second one while the count
       // still says 2.
       return cut(124, bytes);
     },
     mesh::AmlFault::kEndsEarly, "the file ends early"},
    {"HugeMeshCount",
     [] {
       std::vector<uint8_t> bytes;
       mesh::appendAmlInt32(bytes, 0x7FFFFFFF);
       // A well-formed block follows the count, so the count itself is the only thing to refuse.
       mesh::appendAmlMeshBlock(bytes, triangle());
       return bytes;
     },
     mesh::AmlFault::kTooManyMeshes, "the mesh count 2147483647 is above 65535"},
    {"MoreMeshesThanTheFileHolds",
     [] {
       std::vector<uint8_t> bytes;
       // 1000 is within the limit of 65535, so the fault must come from the file holding a single
       // block. Without a known size, that shows only when reads past this block fail.
       mesh::appendAmlInt32(bytes, 1000);
       mesh::appendAmlMeshBlock(bytes, triangle());
       return bytes;
     },
     mesh::AmlFault::kEndsEarly, "the file ends early"},
    {"NegativeMeshCount",
     [] {
       std::vector<uint8_t> bytes;
       mesh::appendAmlInt32(bytes, -1);
       mesh::appendAmlMeshBlock(bytes, triangle());
       return bytes;
     },
     mesh::AmlFault::kNegativeMeshCount, "the mesh count -1 is negative"},
    {"SeventeenAttributes",
     [] {
       return triangleWith([](mesh::AmlMesh& m) {
         m.attribSizes.assign(17, 3);
         // The words were laid out for a vsize of 6 and do not fit 17 attributes of 3 words, which
         // make 51.
         m.words.clear();
       });
     },
     mesh::AmlFault::kTooManyAttributes, "mesh 0 declares 17 attributes, more than 16"},
    {"TwoAttributes",
     [] {
       return triangleWith([](mesh::AmlMesh& m) {
         m.attribSizes = {1, 3};
         m.words.clear();
       });
     },
     mesh::AmlFault::kTooFewAttributes, "mesh 0 declares 2 attributes, fewer than the 3 it needs"},
    {"PositionWithoutWords",
     [] { return triangleWith([](mesh::AmlMesh& m) {
            m.attribSizes = {0, 3, 2};
          }); },
     mesh::AmlFault::kAttributeTooSmall, "mesh 0: attribute 0 has 0 words, its type uses 1"},
    {"ShortNormal",
     [] { return triangleWith([](mesh::AmlMesh& m) {
            // The sizes still add up to 6, so the vertex words keep fitting and only the normal's
            // own size is wrong. The short texture coordinate case below keeps the sum in the same
            // way.
            m.attribSizes = {1, 2, 3};
          }); },
     mesh::AmlFault::kAttributeTooSmall, "mesh 0: attribute 1 has 2 words, its type uses 3"},
    {"ShortTexCoord",
     [] { return triangleWith([](mesh::AmlMesh& m) {
            m.attribSizes = {1, 4, 1};
          }); },
     mesh::AmlFault::kAttributeTooSmall, "mesh 0: attribute 2 has 1 words, its type uses 2"},
    {"TriangleIndexAtVertexCount",
     [] { return triangleWith([](mesh::AmlMesh& m) { m.faces[2] = 3; }); },
     mesh::AmlFault::kFaceIndex, "mesh 0: triangle 0 names vertex 3, not below vertex_count 3"},
    {"PositionPastTheTable",
     [] { return triangleWith([](mesh::AmlMesh& m) { m.words[6] = mesh::amlIntWord(3); }); },
     mesh::AmlFault::kPositionReference,
     "mesh 0: vertex 1 names position 3, outside its 3 positions"},
    {"NegativePosition",
     [] { return triangleWith([](mesh::AmlMesh& m) { m.words[12] = mesh::amlIntWord(-1); }); },
     mesh::AmlFault::kPositionReference,
     "mesh 0: vertex 2 names position -1, outside its 3 positions"},
};

}  // namespace

TEST(AmlRefusal, EveryFaultIsFoundWhetherOrNotTheStreamKnowsItsSize) {
  for (const RefusalCase& c : kRefusals) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = c.bytes();
    mesh::MemoryInputStream sized(bytes.data(), bytes.size());
    UnsizedStream unsized(bytes.data(), bytes.size());
    // The casts give both pointers one type, which a braced list in a range-based for needs.
    for (mesh::InputStream* stream :
         {static_cast<mesh::InputStream*>(&sized), static_cast<mesh::InputStream*>(&unsized)}) {
      // Each stream gets a fresh set, so nothing from the other load can affect the result.
      mesh::MeshSet set;
      mesh::AmlResult result = set.load(*stream, nullptr);
      EXPECT_EQ(result.fault, c.fault) << result.message;
      EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
      // This also holds for cases that fail in mesh 1, after mesh 0 was read in full.
      EXPECT_EQ(set.count, 0) << "a refused set must not be drawn";
    }
  }
}
