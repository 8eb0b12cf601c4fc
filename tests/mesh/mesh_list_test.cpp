// Display lists compiled from mesh sets, replayed on real (headless) Mesa GL.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>

#include "mesh/mesh_list.h"
#include "tests/mesh/mesh_fixtures.h"
#include "tests/support/gl_context.h"
#include "tests/support/png_writer.h"

using mesh_fixtures::loadBytes;
using mesh_fixtures::triangle;

namespace {

struct FeedbackCorner {
  float x, y;         // window coordinates
  float red;          // colour after lighting (white when lighting is off)
  float s, t;
};
using FeedbackPolygon = std::vector<FeedbackCorner>;

// Replays a list in feedback mode with identity matrices; the polygons it drew.
std::vector<FeedbackPolygon> replay(GLuint list) {
  std::vector<GLfloat> buffer(4096);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
  glRenderMode(GL_FEEDBACK);
  glCallList(list);
  int used = glRenderMode(GL_RENDER);
  std::vector<FeedbackPolygon> polygons;
  for (int i = 0; i < used;) {
    EXPECT_EQ(buffer[i], GL_POLYGON_TOKEN);
    int corners = static_cast<int>(buffer[i + 1]);
    i += 2;
    FeedbackPolygon polygon;
    for (int c = 0; c < corners; ++c, i += 11) {
      polygon.push_back({buffer[i], buffer[i + 1], buffer[i + 3], buffer[i + 7], buffer[i + 8]});
    }
    polygons.push_back(polygon);
  }
  return polygons;
}

// Light 0 straight down the view axis; lit red equals the normal's z.
void lightAlongZ() {
  const GLfloat black[] = {0, 0, 0, 1};
  const GLfloat white[] = {1, 1, 1, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
}

// Loads meshes into a set through the reader.
void fill(mesh::MeshSet& set, const std::vector<mesh::AmlMesh>& meshes) {
  mesh::AmlResult result = loadBytes(set, mesh::encodeAml(meshes));
  ASSERT_EQ(result.fault, mesh::AmlFault::kNone) << result.message;
}

}  // namespace

TEST(MeshList, SharedPositionsKeepTheirOwnNormalAndTexCoord) {
  testing_support::HeadlessGL gl;
  mesh::AmlMesh m;
  m.addPosition(0, 0, 0);
  m.addPosition(0.5f, 0, 0);
  m.addPosition(0, 0.5f, 0);
  m.addVertex(0, {0, 0, 0.5f}, {0, 0});   // scaled to unit length by the reader
  m.addVertex(0, {2, 0, 0}, {1, 1});      // the same place, facing sideways
  m.addVertex(1, {0, 0, 1}, {0.5f, 0});
  m.addVertex(2, {0, 0, 1}, {0, 0.5f});
  m.addTriangle(0, 2, 3);
  m.addTriangle(1, 2, 3);
  mesh::MeshSet set;
  fill(set, {m});
  GLuint list = 0;
  mesh::buildMeshList(set, list);
  ASSERT_NE(list, 0u);
  EXPECT_TRUE(glIsList(list));

  lightAlongZ();
  auto polygons = replay(list);
  ASSERT_EQ(polygons.size(), 2u);
  const FeedbackCorner& a = polygons[0][0];
  const FeedbackCorner& b = polygons[1][0];
  EXPECT_FLOAT_EQ(a.x, 400);
  EXPECT_FLOAT_EQ(a.y, 300);
  EXPECT_FLOAT_EQ(b.x, a.x);
  EXPECT_FLOAT_EQ(b.y, a.y);
  EXPECT_NEAR(a.red, 1.0f, 0.01f);
  EXPECT_NEAR(b.red, 0.0f, 0.01f);
  EXPECT_EQ(a.s, 0.0f);
  EXPECT_EQ(b.s, 1.0f);
  EXPECT_EQ(b.t, 1.0f);
  EXPECT_FLOAT_EQ(polygons[0][1].x, 600);   // position 1 at x 0.5
  EXPECT_FLOAT_EQ(polygons[0][2].y, 450);   // position 2 at y 0.5
  EXPECT_EQ(testing_support::glErrorText(), "");
}

TEST(MeshList, ReplaySetsWhiteAndEmptyMeshesDrawNothing) {
  testing_support::HeadlessGL gl;
  mesh::AmlMesh noFaces;
  noFaces.addPosition(0, 0, 0);
  noFaces.addVertex(0, {0, 0, 1}, {0, 0});
  struct Case {
    const char* name;
    std::vector<mesh::AmlMesh> meshes;
    size_t polygons;
  } cases[] = {{"no meshes", {}, 0}, {"a mesh without triangles first", {noFaces, triangle()}, 1}};
  for (const Case& c : cases) {
    mesh::MeshSet set;
    fill(set, c.meshes);
    GLuint list = 0;
    mesh::buildMeshList(set, list);
    glColor3f(1, 0, 0);
    EXPECT_EQ(replay(list).size(), c.polygons) << c.name;
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[1], 1.0f) << c.name << ": the list sets white";
    EXPECT_EQ(colour[2], 1.0f) << c.name;
  }
  EXPECT_EQ(testing_support::glErrorText(), "");
}

TEST(MeshList, RendersANotchedRing) {
  testing_support::HeadlessGL gl;
  // A flat ring of 12 segments, every third one left out. Inner normals face the
  // viewer, outer ones lean outwards (stored at length sqrt 2): darker to the rim.
  mesh::AmlMesh ring;
  const int segments = 12;
  for (int k = 0; k <= segments; ++k) {
    float angle = 2.0f * float(M_PI) * k / segments;
    for (float radius : {0.5f, 0.9f}) {
      int p = ring.addPosition(radius * std::cos(angle), radius * std::sin(angle), 0);
      float lean = radius > 0.7f ? 1.0f : 0.0f;
      ring.addVertex(p, {lean * std::cos(angle), lean * std::sin(angle), 1}, {float(k) / segments, radius});
    }
  }
  for (int k = 0; k < segments; ++k) {
    if (k % 3 == 2) continue;
    int a = 2 * k;
    ring.addTriangle(a, a + 1, a + 3);
    ring.addTriangle(a, a + 3, a + 2);
  }
  mesh::MeshSet set;
  fill(set, {ring});
  GLuint list = 0;
  mesh::buildMeshList(set, list);

  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-4.0 / 3.0, 4.0 / 3.0, -1, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  lightAlongZ();
  glCallList(list);
  glFinish();
  auto pixels = testing_support::readPixelsTopDown(0, 0, 800, 600);
  testing_support::writePng(testing_support::pictureFolder() + "/mesh_list_ring.png", 800, 600, pixels);

  auto redAt = [&](float x, float y) {  // x, y in the ring's units, y up
    int column = static_cast<int>(400 + x * 300);
    int row = static_cast<int>(300 - y * 300);
    return pixels[(row * 800 + column) * 3];
  };
  EXPECT_EQ(redAt(0, 0), 0) << "the hole";
  EXPECT_GT(redAt(0.52f, 0.05f), 245) << "inner edge of segment 0, facing the light";
  EXPECT_NEAR(redAt(0.88f, 0.05f), 0.95 * 255 / std::sqrt(2.0) + 0.05 * 255, 6) << "rim, unit normals";
  float notch = 2.0f * float(M_PI) * 2.5f / segments;  // middle of segment 2, left out
  EXPECT_EQ(redAt(0.7f * std::cos(notch), 0.7f * std::sin(notch)), 0) << "the notch";
  EXPECT_EQ(redAt(1.1f, 0), 0) << "outside";
}
