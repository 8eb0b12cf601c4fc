// Immediate mode and display lists. glVertex takes the current colour, normal and texture
// coordinate into the batch of the glBegin in progress; glEnd hands it on to be drawn, merged
// with the batches around it as Mesa merges them (merge.cpp), or, while a list is being
// recorded, appends it to the list, quads already split into triangles. glEndList puts the
// list's vertices into a buffer of its own, once; glCallList draws it with one call and then
// leaves current what the list set, as GL does.
#include <GL/gl.h>

#include <algorithm>
#include <cstring>

#include "es2/state.h"

namespace es2 {
namespace {

// The current values commands set: the list's own while one is recorded (GL_COMPILE runs
// nothing), else the context's.
FixedState& current() { return layer.recording != 0 ? layer.listCurrent : layer.fixed; }

void addVertex(float x, float y, float z, bool threeD) {
  if (layer.begun < 0) return;
  const FixedState& c = current();
  Vertex v;
  v.position[0] = x;
  v.position[1] = y;
  v.position[2] = z;
  std::memcpy(v.colour, c.colour, sizeof v.colour);
  std::memcpy(v.normal, c.normal, sizeof v.normal);
  std::memcpy(v.texCoord, c.texCoord, sizeof v.texCoord);
  if (layer.recording != 0) {
    layer.held.push_back(v);
  } else {
    addToBatch(v, threeD);
  }
}

// An attribute given by a call of the program (a list records it without drawing).
void give(Given attribute) {
  if (layer.recording != 0) return;
  if (layer.begun >= 0) {
    giveInBatch(attribute);
  } else {
    giveOutside(attribute);
  }
}

// The recorded list's new primitive: triangles join the list's last triangle range.
void record(GLenum mode, const Vertex* vertices, size_t size) {
  DisplayList& list = layer.lists[layer.recording - 1];
  if (!layer.listHasVertex && size > 0) {
    layer.listHasVertex = true;
    list.carriesColour = layer.listSetColour;
    list.carriesNormal = layer.listSetNormal;
    list.carriesTexCoord = layer.listSetTexCoord;
  }
  const int first = static_cast<int>(layer.recorded.size());
  GLenum drawn = mode;
  if (mode == GL_QUADS) {
    drawn = GL_TRIANGLES;
    for (size_t q = 0; q + 3 < size; q += 4) {
      for (int corner : {0, 1, 3, 1, 2, 3}) layer.recorded.push_back(vertices[q + corner]);
    }
  } else {
    layer.recorded.insert(layer.recorded.end(), vertices, vertices + size);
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
  if (layer.recording != 0) {
    layer.batchFirst = static_cast<int>(layer.held.size());
  } else {
    es2::beginBatch(mode);
  }
  layer.begun = static_cast<int>(mode);
}

void glEnd() {
  if (layer.begun < 0) return;
  const GLenum mode = static_cast<GLenum>(layer.begun);
  layer.begun = -1;
  if (layer.recording != 0) {
    es2::record(mode, layer.held.data() + layer.batchFirst, layer.held.size() - layer.batchFirst);
    layer.held.resize(static_cast<size_t>(layer.batchFirst));
  } else {
    es2::endBatch();
  }
}

void glVertex2f(GLfloat x, GLfloat y) { es2::addVertex(x, y, 0.0f, false); }
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { es2::addVertex(x, y, z, true); }
void glVertex3fv(const GLfloat* v) { es2::addVertex(v[0], v[1], v[2], true); }

void glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
  es2::give(es2::kGivenNormal);
  es2::FixedState& c = es2::current();
  c.normal[0] = x;
  c.normal[1] = y;
  c.normal[2] = z;
  if (layer.recording != 0) layer.listSetNormal = true;
}
void glNormal3fv(const GLfloat* v) { glNormal3f(v[0], v[1], v[2]); }

void glTexCoord2f(GLfloat s, GLfloat t) {
  es2::give(es2::kGivenTexCoord);
  es2::FixedState& c = es2::current();
  c.texCoord[0] = s;
  c.texCoord[1] = t;
  if (layer.recording != 0) layer.listSetTexCoord = true;
}
void glTexCoord2fv(const GLfloat* v) { glTexCoord2f(v[0], v[1]); }
void glTexCoord2i(GLint s, GLint t) { glTexCoord2f(static_cast<float>(s), static_cast<float>(t)); }

void glColor3f(GLfloat r, GLfloat g, GLfloat b) {
  es2::give(es2::kGivenColour);
  es2::FixedState& c = es2::current();
  c.colour[0] = r;
  c.colour[1] = g;
  c.colour[2] = b;
  c.colour[3] = 1.0f;
  if (layer.recording != 0) layer.listSetColour = true;
}

GLuint glGenLists(GLsizei range) {
  es2::flushBatches();  // as Mesa does
  if (range <= 0) return 0;
  const GLuint first = static_cast<GLuint>(layer.lists.size()) + 1;
  layer.lists.resize(layer.lists.size() + static_cast<size_t>(range));
  return first;
}

void glNewList(GLuint list, GLenum) {
  if (list == 0 || list > layer.lists.size() || layer.recording != 0 || layer.begun >= 0) return;
  es2::flushBatches();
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
  es2::flushBatches();
  const es2::DisplayList& list = layer.lists[name - 1];
  if (list.buffer != 0) es2::drawList(list);
  es2::FixedState& c = layer.fixed;
  if (list.setsColour) std::memcpy(c.colour, list.colour, sizeof c.colour);
  if (list.setsNormal) std::memcpy(c.normal, list.normal, sizeof c.normal);
  if (list.setsTexCoord) std::memcpy(c.texCoord, list.texCoord, sizeof c.texCoord);
}

}  // extern "C"
