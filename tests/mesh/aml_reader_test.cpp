// The AML reader on well-formed files: its trace, the attribute layout, the
// normals, and the untyped attribute reported after the whole trace.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <sstream>

#include "mesh/input_stream.h"
#include "tests/mesh/mesh_fixtures.h"
#include "tests/support/child_process.h"

using mesh_fixtures::lines;
using mesh_fixtures::loadBytes;
using mesh_fixtures::matchTrace;
using mesh_fixtures::triangle;
using testing_support::runInChild;

namespace {

// Loads a file written by the test through a FileInputStream, as start-up does, with
// the trace on standard output; a fault is printed as its name and attribute.
void loadFile(const char* path, const std::vector<mesh::AmlMesh>& meshes) {
  mesh::writeAmlFile(path, meshes);
  mesh::MeshSet set;
  mesh::FileInputStream stream(path);
  // Trace lines are printed while loading. The line for releasing the set's array comes when the
  // set is destroyed at the end of this function, so it follows the fault line, if there is one.
  const mesh::AmlResult result = set.load(stream, stdout);
  if (result.fault != mesh::AmlFault::kNone) {
    std::printf("fault %d at attribute %d, count %d\n", static_cast<int>(result.fault),
                result.attribute, set.count);
  }
}

}  // namespace

// The load runs in a child process so that everything it prints, up to the release line of the set
// going out of scope, can be captured and compared.
TEST(AmlReader, TracesASmallSetLineForLine) {
  auto child = runInChild([] { loadFile("triangle.AML", {triangle()}); });
  ASSERT_EQ(child.exitStatus, 0) << child.err;
  const std::string record = std::to_string(sizeof(mesh::Mesh));
  // The set starts with room for four records. Once the count is read, a temporary array of that
  // size is assigned over it, which frees the old block before taking the new one. At the end of
  // the line for vertex 0 stands the integer 1 of the next vertex shown as a float, far too small
  // for six decimals.
  std::vector<std::string> expected = {
      "41: this=<set> ALLOCATE data = " + std::to_string(4 * sizeof(mesh::Mesh)) + " @ <first>",
      "Mesh count = 1",
      "41: this=<temp> ALLOCATE data = " + record + " @ <tempBlock>",
      "71: this=<set> DEALLOCATE data <first>",
      "80: this=<set> ALLOCATE data = " + record + " @ <records>",
      "63: this=<temp> DEALLOCATE data <tempBlock>",
      "[0] = 1",
      "[1] = 3",
      "[2] = 2",
      "Reading Mesh 0:",
      "  gvertex_count = 3",
      "  vertex_count = 3",
      "  face_count = 1",
      "  attrib_count = 3",
      "  vsize = 6",
      "gvertex 0: 0.000000, 0.000000, -1.000000",
      "gvertex 1: 1.000000, 2.000000, -1.000000",
      "gvertex 2: 2.000000, 4.000000, -1.000000",
      // Seven words per line: the seventh is the next vertex's first, 0 past the table.
      "vertex 0: 0: 0.000000, 0.000000, 1.000000      0.000000, 0.250000, 0.000000",
      "vertex 1: 1: 0.000000, 0.000000, 1.000000      0.500000, 0.250000, 0.000000",
      "vertex 2: 2: 0.000000, 0.000000, 1.000000      1.000000, 0.250000, 0.000000",
      "face 0: 0, 1, 2",
      "63: this=<set> DEALLOCATE data <records>",
  };
  // Only as many lines as expected are compared, so output after them, such as release lines of
  // global arrays, does not fail the test.
  EXPECT_EQ(matchTrace(expected, lines(child.out)), "");
  EXPECT_EQ(child.err, "");
}

// Notes how much of standard output has reached its file at each read.
class FlushSpyStream : public mesh::MemoryInputStream {
 public:
  using mesh::MemoryInputStream::MemoryInputStream;
  int32_t read(void* buffer, int32_t byteCount) override {
    // The size is taken before the read is passed on, so an entry shows what had reached the file
    // when the reader asked for those bytes. Text still in the stdio buffer does not count.
    struct stat info;
    fstat(fileno(stdout), &info);
    seen.push_back({byteCount, static_cast<long>(info.st_size)});
    return mesh::MemoryInputStream::read(buffer, byteCount);
  }
  std::vector<std::pair<int32_t, long>> seen;  // bytes asked for, bytes of output on disk
};

TEST(AmlReader, FlushesOncePerMeshAfterItsHeaderLines) {
  auto child = runInChild([] {
    std::vector<uint8_t> bytes = mesh::encodeAml({triangle()});
    mesh::MeshSet set;
    FlushSpyStream stream(bytes.data(), bytes.size());
    set.load(stream, stdout);
    std::fflush(stdout);
    // The pairs go to standard error to keep them apart from the trace, whose exact length matters
    // below.
    for (auto [asked, onDisk] : stream.seen) std::fprintf(stderr, "%d %ld\n", asked, onDisk);
  });
  ASSERT_EQ(child.exitStatus, 0);
  // The offset of the first table line is also the length of all the text before it, so it is the
  // file size to expect when the output was flushed right after the header lines.
  size_t headerEnd = child.out.find("gvertex 0:");
  ASSERT_NE(headerEnd, std::string::npos);
  std::vector<std::pair<int32_t, long>> seen;
  std::istringstream in(child.err);
  for (int32_t asked; in >> asked;) {
    long onDisk;
    in >> onDisk;
    seen.push_back({asked, onDisk});
  }
  // Reads: count, four header fields, three sizes, positions, three vertices, triangles.
  ASSERT_EQ(seen.size(), 13u);
  // Entry 7 is the last attribute size, entry 8 the position table (3 positions of 3 floats, 36
  // bytes) and entry 12 the triangle's three 16-bit indices (6 bytes).
  EXPECT_EQ(seen[8].first, 36);
  EXPECT_EQ(seen[8].second, static_cast<long>(headerEnd)) << "header lines flushed before the tables";
  EXPECT_EQ(seen[12].first, 6);
  EXPECT_EQ(seen[12].second, static_cast<long>(headerEnd)) << "no flush while the tables are traced";
  EXPECT_EQ(seen[7].second, 0) << "nothing flushed before the header lines";
}

// With no meshes the arrays are still built, assigned and released in the usual order, only with 0
// bytes. A "Reading Mesh" line between them would break the match, as lines are compared one after
// another.
TEST(AmlReader, MeshCountZeroGivesAnEmptySet) {
  auto child = runInChild([] { loadFile("empty.AML", {}); });
  ASSERT_EQ(child.exitStatus, 0) << child.err;
  std::vector<std::string> expected = {
      "41: this=<set> ALLOCATE data = " + std::to_string(4 * sizeof(mesh::Mesh)) + " @ <first>",
      "Mesh count = 0",
      "41: this=<temp> ALLOCATE data = 0 @ <tempBlock>",
      "71: this=<set> DEALLOCATE data <first>",
      "80: this=<set> ALLOCATE data = 0 @ <records>",
      "63: this=<temp> DEALLOCATE data <tempBlock>",
      "63: this=<set> DEALLOCATE data <records>",
  };
  EXPECT_EQ(matchTrace(expected, lines(child.out)), "");
}

TEST(AmlReader, FourAttributesTraceTheWholeMeshThenReportTheUntypedOne) {
  auto child = runInChild([] {
    mesh::AmlMesh first = triangle();
    mesh::AmlMesh wide;
    // The sizes add up to a vsize of 7, so here the seventh number traced for the vertex is its
    // own last word. The mesh after this one is in the file but must leave no trace, as loading
    // stops at the fault.
    wide.attribSizes = {1, 3, 2, 1};
    int p = wide.addPosition(0, 0, 0);
    wide.addVertex(p, {0, 1, 0}, {0, 0});
    wide.addTriangle(0, 0, 0);
    loadFile("four.AML", {first, wide, triangle()});
  });
  EXPECT_EQ(child.exitStatus, 0);
  EXPECT_EQ(child.err, "");
  auto got = lines(child.out);
  auto at = std::find(got.begin(), got.end(), "Reading Mesh 1:");
  ASSERT_NE(at, got.end());
  // The four attribute size lines are printed before "Reading Mesh 1:", so the tail starts four
  // lines earlier.
  std::vector<std::string> tail(at - 4, got.end());
  std::vector<std::string> expected = {
      "[0] = 1",
      "[1] = 3",
      "[2] = 2",
      "[3] = 1",
      "Reading Mesh 1:",
      "  gvertex_count = 1",
      "  vertex_count = 1",
      "  face_count = 1",
      "  attrib_count = 4",
      "  vsize = 7",
      "gvertex 0: 0.000000, 0.000000, 0.000000",
      "vertex 0: 0: 0.000000, 1.000000, 0.000000      0.000000, 0.000000, 0.000000",
      "face 0: 0, 0, 0",
      "fault " + std::to_string(static_cast<int>(mesh::AmlFault::kUntypedAttribute)) +
          " at attribute 3, count 0"};
  // Without this check the resize below would pad a short tail with empty lines.
  ASSERT_GE(tail.size(), expected.size());
  // After the fault only the release lines of the process's arrays follow.
  for (size_t k = expected.size(); k < tail.size(); ++k) EXPECT_EQ(tail[k].rfind("63: ", 0), 0u) << tail[k];
  tail.resize(expected.size());
  EXPECT_EQ(tail, expected);
}

struct LayoutCase {
  const char* name;
  std::vector<uint8_t> sizes;
  // All three count 32-bit words. Offsets are sums of the sizes before: {2, 4, 3} puts the normal
  // at 2, the texture coordinates at 2 + 4 = 6, and gives a vsize of 9.
  int vsize, normalOffset, texOffset;
};

// One mesh in the given layout: a vertex built word by word, normal stored as (3, 4, 0).
static void checkLayout(const LayoutCase& c) {
  mesh::AmlMesh m;
  m.attribSizes = c.sizes;
  m.addPosition(0, 0, 0);
  m.addPosition(5, 6, 7);
  // Built word by word, so the layout does not depend on the writer's helper.
  std::vector<uint32_t> vertex(c.vsize, mesh::amlFloatWord(9.0f));
  vertex[0] = mesh::amlIntWord(1);
  for (int k = 0; k < 3; ++k)
    vertex[c.normalOffset + k] = mesh::amlFloatWord(k == 0 ? 3.0f : k == 1 ? 4.0f : 0.0f);
  vertex[c.texOffset] = mesh::amlFloatWord(0.25f);
  vertex[c.texOffset + 1] = mesh::amlFloatWord(0.75f);
  m.addVertexWords(vertex);
  // The triangle is needed for the normal to be scaled, since normals of vertices outside all
  // triangles stay as read.
  m.addTriangle(0, 0, 0);

  mesh::MeshSet set;
  mesh::AmlResult result = loadBytes(set, mesh::encodeAml({m}));
  // A failed ASSERT leaves only this helper, so the caller still goes on to the next layout.
  ASSERT_EQ(result.fault, mesh::AmlFault::kNone) << result.message;
  const mesh::Mesh& mesh = set.meshes[0];
  EXPECT_EQ(mesh.vsize, c.vsize);
  EXPECT_EQ(mesh.offsetOfType(mesh::kTypePosition), 0);
  EXPECT_EQ(mesh.offsetOfType(mesh::kTypeNormal), c.normalOffset);
  EXPECT_EQ(mesh.offsetOfType(mesh::kTypeTexCoord), c.texOffset);
  const float* n = mesh.vertices + c.normalOffset;
  // The stored normal (3, 4, 0) has length 5, which gives 3 / 5 = 0.6 and 4 / 5 = 0.8.
  EXPECT_FLOAT_EQ(n[0], 0.6f);
  EXPECT_FLOAT_EQ(n[1], 0.8f);
  EXPECT_EQ(n[2], 0.0f);
  EXPECT_EQ(mesh.vertices[c.texOffset + 1], 0.75f);
}

TEST(AmlReader, VsizeAndOffsetsFollowTheDeclaredSizes) {
  const LayoutCase cases[] = {{"usual", {1, 3, 2}, 6, 1, 4}, {"wider", {2, 4, 3}, 9, 2, 6}};
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    checkLayout(c);
  }
}

TEST(AmlReader, ScalesOnlyTheNormalsTrianglesUse) {
  mesh::AmlMesh m;
  m.addPosition(0, 0, 0);
  m.addVertex(0, {3, 4, 0}, {0, 0});    // used twice: unit length, scaled once in effect
  m.addVertex(0, {0, 0, 0}, {0, 0});    // zero length: stays as read
  m.addVertex(0, {0, 0, -2}, {0, 0});   // used by no triangle: stays as read
  m.addTriangle(0, 1, 0);
  mesh::MeshSet set;
  ASSERT_EQ(loadBytes(set, mesh::encodeAml({m})).fault, mesh::AmlFault::kNone);
  // Vertices are six words apart with the normal at words 1 to 3, so the second normal is at 7 to
  // 9 and the z of the third at 12 + 3 = 15.
  const float* v = set.meshes[0].vertices;
  EXPECT_FLOAT_EQ(v[1], 0.6f);
  EXPECT_FLOAT_EQ(v[2], 0.8f);
  EXPECT_EQ(v[3], 0.0f);
  for (int k = 7; k <= 9; ++k) EXPECT_EQ(v[k], 0.0f) << "word " << k;  // no NaN
  EXPECT_EQ(v[15], -2.0f);
}

TEST(AmlReader, IgnoresBytesAfterTheLastBlockAndReplacesAnEarlierLoad) {
  mesh::MeshSet set;
  ASSERT_EQ(loadBytes(set, mesh::encodeAml({triangle(), triangle()})).fault, mesh::AmlFault::kNone);
  ASSERT_EQ(set.count, 2);
  std::vector<uint8_t> bytes = mesh::encodeAml({triangle()});
  // The mesh count decides where reading stops, so these bytes must be neither parsed nor reported
  // as a fault.
  for (int k = 0; k < 40; ++k) bytes.push_back(0xFF);
  std::string trace;
  mesh::AmlResult result = loadBytes(set, bytes, &trace);
  EXPECT_EQ(result.fault, mesh::AmlFault::kNone) << result.message;
  EXPECT_EQ(set.count, 1);
  // The array is replaced by one sized to the new count, so neither the room for two meshes nor
  // the second record of the first load remains.
  EXPECT_EQ(set.meshes.capacity, 1);
  EXPECT_EQ(trace.find("Reading Mesh 1"), std::string::npos);
}
