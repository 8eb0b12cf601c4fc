// Immediate mode and display lists. glVertex takes the current colour, normal and texture
// coordinate into the batch of the glBegin in progress; glEnd draws it (draw.cpp), or, while
// a list is being recorded, appends it to the list, quads already split into triangles.
// glEndList puts the list's vertices into a buffer of its own, once; glCallList draws it with
// one call and then leaves current what the list set, as GL does.
#include <GL/gl.h>

#include <algorithm>
#include <cstring>

#include "es2/state.h"

namespace es2 {
namespace {

// The current values commands set: the list's own while one is recorded (GL_COMPILE runs
// nothing), else the context's.
FixedState& current() { return layer.recording != 0 ? layer.listCurrent : layer.fixed; }

void addVertex(float x, float y, float z) {
  if (layer.begun < 0) return;
  const FixedState& c = current();
  Vertex v;
  v.position[0] = x;
  v.position[1] = y;
  v.position[2] = z;
  std::memcpy(v.colour, c.colour, sizeof v.colour);
  std::memcpy(v.normal, c.normal, sizeof v.normal);
  std::memcpy(v.texCoord, c.texCoord, sizeof v.texCoord);
  layer.batch.push_back(v);
}

// The recorded list's new primitive: triangles join the list's last triangle range.
void record(GLenum mode, const std::vector<Vertex>& vertices) {
  DisplayList& list = layer.lists[layer.recording - 1];
  if (!layer.listHasVertex && !vertices.empty()) {
    layer.listHasVertex = true;
    list.carriesColour = layer.listSetColour;
    list.carriesNormal = layer.listSetNormal;
    list.carriesTexCoord = layer.listSetTexCoord;
  }
  const int first = static_cast<int>(layer.recorded.size());
  GLenum drawn = mode;
  if (mode == GL_QUADS) {
    drawn = GL_TRIANGLES;
    for (size_t q = 0; q + 3 < vertices.size(); q += 4) {
      for (int corner : {0, 1, 3, 1, 2, 3}) layer.recorded.push_back(vertices[q + corner]);
    }
  } else {
    layer.recorded.insert(layer.recorded.end(), vertices.begin(), vertices.end());
  }
  const int count = static_cast<int>(layer.recorded.size()) - first;
  if (count == 0) return;
  if (drawn == GL_TRIANGLES && !list.ranges.empty() && list.ranges.back().mode == GL_TRIANGLES &&
      list.ranges.back().first + list.ranges.back().count == first) {
    list.ranges.back().count += count;
  } else {
    list.ranges.push_back({drawn, first, count});
  }
}

}  // namespace
}  // namespace es2

using es2::layer;

extern "C" {

void glBegin(GLenum mode) {
  if (layer.begun >= 0) return;
  layer.begun = static_cast<int>(mode);
  layer.batch.clear();
}

void glEnd() {
  if (layer.begun < 0) return;
  const GLenum mode = static_cast<GLenum>(layer.begun);
  layer.begun = -1;
  if (layer.recording != 0) {
    es2::record(mode, layer.batch);
  } else if (!layer.batch.empty()) {
    es2::drawVertices(mode, layer.batch.data(), static_cast<int>(layer.batch.size()));
  }
}

void glVertex2f(GLfloat x, GLfloat y) { es2::addVertex(x, y, 0.0f); }
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { es2::addVertex(x, y, z); }
void glVertex3fv(const GLfloat* v) { es2::addVertex(v[0], v[1], v[2]); }

void glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
  es2::FixedState& c = es2::current();
  c.normal[0] = x;
  c.normal[1] = y;
  c.normal[2] = z;
  if (layer.recording != 0) layer.listSetNormal = true;
}
void glNormal3fv(const GLfloat* v) { glNormal3f(v[0], v[1], v[2]); }

void glTexCoord2f(GLfloat s, GLfloat t) {
  es2::FixedState& c = es2::current();
  c.texCoord[0] = s;
  c.texCoord[1] = t;
  if (layer.recording != 0) layer.listSetTexCoord = true;
}
void glTexCoord2fv(const GLfloat* v) { glTexCoord2f(v[0], v[1]); }
void glTexCoord2i(GLint s, GLint t) { glTexCoord2f(static_cast<float>(s), static_cast<float>(t)); }

void glColor3f(GLfloat r, GLfloat g, GLfloat b) {
  es2::FixedState& c = es2::current();
  c.colour[0] = r;
  c.colour[1] = g;
  c.colour[2] = b;
  c.colour[3] = 1.0f;
  if (layer.recording != 0) layer.listSetColour = true;
}

GLuint glGenLists(GLsizei range) {
  if (range <= 0) return 0;
  const GLuint first = static_cast<GLuint>(layer.lists.size()) + 1;
  layer.lists.resize(layer.lists.size() + static_cast<size_t>(range));
  return first;
}

void glNewList(GLuint list, GLenum) {
  if (list == 0 || list > layer.lists.size() || layer.recording != 0 || layer.begun >= 0) return;
  layer.lists[list - 1] = es2::DisplayList{};
  layer.recording = list;
  layer.recorded.clear();
  layer.listCurrent = layer.fixed;
  layer.listSetColour = layer.listSetNormal = layer.listSetTexCoord = false;
  layer.listHasVertex = false;
}

void glEndList() {
  if (layer.recording == 0) return;
  es2::DisplayList& list = layer.lists[layer.recording - 1];
  list.setsColour = layer.listSetColour;
  list.setsNormal = layer.listSetNormal;
  list.setsTexCoord = layer.listSetTexCoord;
  std::memcpy(list.colour, layer.listCurrent.colour, sizeof list.colour);
  std::memcpy(list.normal, layer.listCurrent.normal, sizeof list.normal);
  std::memcpy(list.texCoord, layer.listCurrent.texCoord, sizeof list.texCoord);
  if (!layer.recorded.empty()) {
    list.buffer = es2::storeVertices(layer.recorded.data(), static_cast<int>(layer.recorded.size()));
  }
  layer.recording = 0;
  layer.recorded.clear();
  layer.recorded.shrink_to_fit();
}

void glCallList(GLuint name) {
  if (name == 0 || name > layer.lists.size() || layer.recording != 0) return;
  const es2::DisplayList& list = layer.lists[name - 1];
  if (list.buffer != 0) es2::drawList(list);
  es2::FixedState& c = layer.fixed;
  if (list.setsColour) std::memcpy(c.colour, list.colour, sizeof c.colour);
  if (list.setsNormal) std::memcpy(c.normal, list.normal, sizeof c.normal);
  if (list.setsTexCoord) std::memcpy(c.texCoord, list.texCoord, sizeof c.texCoord);
}

}  // extern "C"
