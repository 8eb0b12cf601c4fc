// Drawing through ES 2: the program a draw needs with the inputs that changed since it last
// drew, the vertex arrays of one of Mesa's draws of immediate mode (given to the stream buffer)
// or of a list (in its own buffer), quads through one of two shared index buffers (below), and
// wide lines as quads of their own.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "es2/calls.h"
#include "es2/programs.h"
#include "es2/state.h"

namespace es2 {
namespace {

// A draw from the stream buffer holds at most this many vertices, every index a 16-bit index
// reaches (ES 2 has no 32-bit indices); quad q of the draw is drawn by the index buffers' q-th
// six indices. Longer draws go in pieces.
constexpr int kStreamVertices = 65536;
constexpr int kQuadsPerDraw = kStreamVertices / 4;

// Mesa's llvmpipe splits the quads of a draw segment by segment of this many vertices from the
// draw's first (below).
constexpr int kSplitSegment = 4096;

// A wide line's quad corners are vertices too: the other end of their segment in the
// normal's place, their side (-1 or 1) in the texture coordinate's s, and in its t 0 at the
// segment's start, 1 at its end.
Vertex lineCorner(const Vertex& end, const Vertex& other, float side, float atEnd) {
  Vertex c = end;
  std::memcpy(c.normal, other.position, sizeof c.normal);
  c.texCoord[0] = side;
  c.texCoord[1] = atEnd;
  return c;
}

// Mesa's llvmpipe splits a quad 0 1 2, 0 2 3 in a segment of a draw wholly inside the clip
// volume and 0 1 3, 1 2 3 in one that reaches past it (its clipping path) and in display
// lists; a quad that is not planar, or whose attributes are not affine over it, shows which.
GLuint streamBuffer = 0, quadsInside = 0, quadsClipped = 0, boundElements = 0;
GLuint boundArray = 0, pointedAt = 0, usedProgram = 0;
unsigned enabledArrays = 0;
std::vector<Vertex> lineCorners;
bool reported = false;

void bindArray(GLuint buffer) {
  if (buffer == boundArray) return;
  gl.BindBuffer(kArrayBuffer, buffer);
  boundArray = buffer;
}

const void* at(ptrdiff_t offset) { return reinterpret_cast<const void*>(offset); }

// The four vertex arrays at the start of `buffer`, which becomes the bound array buffer.
void pointVertices(GLuint buffer) {
  bindArray(buffer);
  if (pointedAt == buffer) return;
  const GLsizei stride = sizeof(Vertex);
  gl.VertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, position)));
  gl.VertexAttribPointer(kColour, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, colour)));
  gl.VertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, normal)));
  gl.VertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, texCoord)));
  pointedAt = buffer;
}

// Gives `count` vertices (at most kStreamVertices) to the stream buffer as its whole data, in
// storage of their own, so that the renderer keeps what the frame's earlier draws read where it
// likes: WebGL over ANGLE ends its render pass to update a buffer that a draw of the frame
// still reads (a software renderer then pays a pass for each draw: the finale in the browser
// at 48 frames a second that way, 88 so, anaglyph), and Mesa's ES 2 costs the same either way.
// The vertex arrays stay pointed at the buffer's start from one draw to the next.
void stream(const Vertex* vertices, int count) {
  pointVertices(streamBuffer);
  gl.BufferData(kArrayBuffer, static_cast<ptrdiff_t>(count) * static_cast<ptrdiff_t>(sizeof(Vertex)),
                vertices, kDynamicDraw);
}

// Exactly the attribute arrays in `wanted` (bits by Attribute) enabled.
void enableArrays(unsigned wanted) {
  for (unsigned a = 0; a <= kTexCoord; ++a) {
    const unsigned bit = 1u << a;
    if ((wanted & bit) == (enabledArrays & bit)) continue;
    if (wanted & bit) {
      gl.EnableVertexAttribArray(a);
    } else {
      gl.DisableVertexAttribArray(a);
    }
  }
  enabledArrays = wanted;
}

constexpr unsigned kAllArrays = (1u << kPosition) | (1u << kColour) | (1u << kNormal) | (1u << kTexCoord);

void bindElements(GLuint buffer) {
  if (buffer == boundElements) return;
  gl.BindBuffer(kElementArrayBuffer, buffer);
  boundElements = buffer;
}

// Whether a vertex of these lies outside the clip volume, as Mesa decides its path.
bool reachesPastClipVolume(const Vertex* v, int count) {
  const Matrix& m = transform().modelviewProjection;
  for (int i = 0; i < count; ++i) {
    const float in[4] = {v[i].position[0], v[i].position[1], v[i].position[2], 1.0f};
    float c[4];
    transformPoint(m, in, c);
    if (c[0] < -c[3] || c[0] > c[3] || c[1] < -c[3] || c[1] > c[3] || c[2] < -c[3] || c[2] > c[3]) {
      return true;
    }
  }
  return false;
}

bool wideAsQuads() {
  const float limit = layer.lineWidthLimit >= 0.0f ? layer.lineWidthLimit : layer.lineWidthMax;
  return layer.fixed.lineWidth > limit;
}

unsigned featuresOf(GLenum mode) {
  unsigned features = 0;
  if (layer.fixed.texture2D) features |= kTextured;
  if (layer.fixed.lighting) features |= kLit;
  if (layer.fixed.fog) features |= kFogged;
  if (mode == GL_POINTS) features |= kPoints;
  if (mode == GL_LINE_STRIP && wideAsQuads()) features |= kLineQuads;
  return features;
}

// Sends a group's values when they changed since the program last took them.
bool changed(Program& p, Group group) {
  if (p.taken[group] == layer.changes[group]) return false;
  p.taken[group] = layer.changes[group];
  return true;
}

// The program of a draw of `mode`, current, with every input up to date; nullptr when ES 2
// refused its shaders (said once on standard error).
Program* use(GLenum mode) {
  const char* error = nullptr;
  Program* p = program(featuresOf(mode), &error);
  if (p == nullptr) {
    if (!reported) std::fprintf(stderr, "%s\n", error);
    reported = true;
    return nullptr;
  }
  if (p->id != usedProgram) {
    gl.UseProgram(p->id);
    usedProgram = p->id;
  }
  const FixedState& f = layer.fixed;
  if (changed(*p, kTransform)) {
    const Transform& t = transform();
    gl.UniformMatrix4fv(p->modelviewProjection, 1, GL_FALSE, t.modelviewProjection.m);
    if (p->modelview >= 0) gl.UniformMatrix4fv(p->modelview, 1, GL_FALSE, t.modelview.m);
    if (p->normalMatrix >= 0) gl.UniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, t.normalMatrix);
    if (p->textureMatrix >= 0) gl.UniformMatrix4fv(p->textureMatrix, 1, GL_FALSE, t.texture.m);
  }
  if (changed(*p, kLight) && p->sceneColour >= 0) {
    // GL's default material and scene ambient: emission 0, ambient 0.2 of a scene ambient
    // of 0.2, diffuse 0.8; light 1 adds its ambient and diffuse when it is on.
    float scene[3], diffuse[3];
    for (int i = 0; i < 3; ++i) {
      scene[i] = 0.2f * 0.2f + (f.light1 ? f.lightAmbient[i] * 0.2f : 0.0f);
      diffuse[i] = f.light1 ? f.lightDiffuse[i] * 0.8f : 0.0f;
    }
    gl.Uniform3fv(p->sceneColour, 1, scene);
    gl.Uniform3fv(p->lightDiffuse, 1, diffuse);
    gl.Uniform4fv(p->lightPosition, 1, f.lightPosition);
  }
  if (changed(*p, kFog) && p->fogColour >= 0) {
    gl.Uniform4fv(p->fogColour, 1, f.fogColour);
    gl.Uniform1f(p->fogDensity, f.fogDensity);
  }
  if (changed(*p, kPoint) && p->pointSize >= 0) gl.Uniform1f(p->pointSize, f.pointSize);
  if (changed(*p, kLine) && p->halfViewport >= 0) {
    gl.Uniform2f(p->halfViewport, 0.5f * static_cast<float>(f.viewport[2]),
                 0.5f * static_cast<float>(f.viewport[3]));
    gl.Uniform1f(p->halfWidth, 0.5f * f.lineWidth);
    gl.Uniform2f(p->viewportCorner, static_cast<float>(f.viewport[0]), static_cast<float>(f.viewport[1]));
  }
  return p;
}

// The quads of `count` vertices from the stream buffer's vertex `first` (a multiple of 4), split
// as the index buffer `split` does.
void drawStreamedQuads(GLuint split, int first, int count) {
  bindElements(split);
  const ptrdiff_t offset = static_cast<ptrdiff_t>(first / 4) * 6 * static_cast<ptrdiff_t>(sizeof(unsigned short));
  gl.DrawElements(GL_TRIANGLES, count / 4 * 6, kUnsignedShort, at(offset));
}

// The quads of `count` vertices (a multiple of 4, at most kStreamVertices), each segment split
// as Mesa splits it there, a draw for each run of segments split alike.
void drawQuads(const Vertex* vertices, int count) {
  stream(vertices, count);
  int run = 0;
  GLuint runSplit = 0;
  for (int s = 0; s < count; s += kSplitSegment) {
    const int n = std::min(kSplitSegment, count - s);
    const GLuint split = reachesPastClipVolume(vertices + s, n) ? quadsClipped : quadsInside;
    if (s > 0 && split != runSplit) {
      drawStreamedQuads(runSplit, run, s - run);
      run = s;
    }
    runSplit = split;
  }
  drawStreamedQuads(runSplit, run, count - run);
}

// Wide line strips as quads, drawn together: each segment's corners, in pieces that fit the
// stream buffer.
void drawLineQuads(const Vertex* vertices, int count, const std::vector<int>& stripEnds) {
  lineCorners.clear();
  int from = 0;
  for (size_t k = 0; k <= stripEnds.size(); ++k) {
    const int to = k < stripEnds.size() ? stripEnds[k] : count;
    for (int i = from; i + 1 < to; ++i) {
      const Vertex& a = vertices[i];
      const Vertex& b = vertices[i + 1];
      lineCorners.push_back(lineCorner(a, b, -1.0f, 0.0f));
      lineCorners.push_back(lineCorner(a, b, 1.0f, 0.0f));
      lineCorners.push_back(lineCorner(b, a, 1.0f, 1.0f));
      lineCorners.push_back(lineCorner(b, a, -1.0f, 1.0f));
    }
    from = to;
  }
  if (lineCorners.empty() || use(GL_LINE_STRIP) == nullptr) return;
  enableArrays(kAllArrays);
  const int corners = static_cast<int>(lineCorners.size());
  for (int at = 0; at < corners; at += kStreamVertices) {
    const int n = std::min(kStreamVertices, corners - at);
    stream(lineCorners.data() + at, n);
    drawStreamedQuads(quadsClipped, 0, n);
  }
}

// Each line strip of a draw on its own, from one copy of the draw's vertices (at most what
// the stream buffer holds, as a draw of Mesa's).
void drawLineStrips(const Vertex* vertices, int count, const std::vector<int>& stripEnds) {
  const int held = std::min(count, kStreamVertices);
  stream(vertices, held);
  int from = 0;
  for (size_t k = 0; k <= stripEnds.size() && from < held; ++k) {
    const int to = std::min(k < stripEnds.size() ? stripEnds[k] : count, held);
    if (to - from >= 2) gl.DrawArrays(GL_LINE_STRIP, from, to - from);
    from = to;
  }
}

}  // namespace

void drawVertices(GLenum mode, const Vertex* vertices, int count, const std::vector<int>& stripEnds) {
  if (mode == GL_LINE_STRIP && wideAsQuads()) {
    drawLineQuads(vertices, count, stripEnds);
    return;
  }
  if (use(mode) == nullptr) return;
  enableArrays(kAllArrays);
  if (mode == GL_LINE_STRIP) {
    drawLineStrips(vertices, count, stripEnds);
    return;
  }
  // A draw of Mesa's holds at most what its buffer holds (65536 vertices of the smallest
  // format); anything longer goes in pieces of whole primitives.
  const int piece = mode == GL_TRIANGLES ? kStreamVertices - kStreamVertices % 3 : kStreamVertices;
  for (int at = 0; at < count; at += piece) {
    const int n = std::min(piece, count - at);
    if (mode == GL_QUADS) {
      drawQuads(vertices + at, n);
    } else {
      stream(vertices + at, n);
      gl.DrawArrays(mode, 0, n);
    }
  }
}

void drawList(const DisplayList& list) {
  const FixedState& f = layer.fixed;
  for (const Range& range : list.ranges) {
    if (use(range.mode) == nullptr) return;
    pointVertices(list.buffer);
    unsigned arrays = 1u << kPosition;
    // What the list's vertices do not carry comes from the current values of the call.
    if (list.carriesColour) {
      arrays |= 1u << kColour;
    } else {
      gl.VertexAttrib4fv(kColour, f.colour);
    }
    if (list.carriesNormal) {
      arrays |= 1u << kNormal;
    } else {
      const float n[4] = {f.normal[0], f.normal[1], f.normal[2], 1.0f};
      gl.VertexAttrib4fv(kNormal, n);
    }
    if (list.carriesTexCoord) {
      arrays |= 1u << kTexCoord;
    } else {
      const float t[4] = {f.texCoord[0], f.texCoord[1], 0.0f, 1.0f};
      gl.VertexAttrib4fv(kTexCoord, t);
    }
    enableArrays(arrays);
    gl.DrawArrays(range.mode, range.first, range.count);
  }
}

unsigned storeVertices(const Vertex* vertices, int count) {
  GLuint buffer = 0;
  gl.GenBuffers(1, &buffer);
  bindArray(buffer);
  gl.BufferData(kArrayBuffer, static_cast<ptrdiff_t>(count) * static_cast<ptrdiff_t>(sizeof(Vertex)),
                vertices, kStaticDraw);
  return buffer;
}

bool makeDrawingObjects(const char** error) {
  streamBuffer = quadsInside = quadsClipped = boundElements = 0;
  boundArray = pointedAt = usedProgram = 0;
  enabledArrays = 0;
  reported = false;
  lineCorners.reserve(4096);
  gl.GenBuffers(1, &streamBuffer);
  gl.GenBuffers(1, &quadsInside);
  gl.GenBuffers(1, &quadsClipped);
  if (streamBuffer == 0 || quadsInside == 0 || quadsClipped == 0) {
    *error = "the layer's buffers could not be made";
    return false;
  }
  constexpr int kInside[6] = {0, 1, 2, 0, 2, 3}, kClipped[6] = {0, 1, 3, 1, 2, 3};
  for (GLuint buffer : {quadsInside, quadsClipped}) {
    const int* split = buffer == quadsInside ? kInside : kClipped;
    std::vector<unsigned short> indices;
    indices.reserve(kQuadsPerDraw * 6);
    for (int q = 0; q < kQuadsPerDraw; ++q) {
      for (int c = 0; c < 6; ++c) indices.push_back(static_cast<unsigned short>(4 * q + split[c]));
    }
    bindElements(buffer);
    gl.BufferData(kElementArrayBuffer, static_cast<ptrdiff_t>(indices.size() * sizeof(unsigned short)),
                  indices.data(), kStaticDraw);
  }
  GLfloat range[2] = {1.0f, 1.0f};
  gl.GetFloatv(kAliasedLineWidthRange, range);
  layer.lineWidthMax = range[1];
  return true;
}

void forgetDrawingObjects() {
  streamBuffer = quadsInside = quadsClipped = boundElements = 0;
  boundArray = pointedAt = usedProgram = 0;
  enabledArrays = 0;
  forgetPrograms();
}

}  // namespace es2
