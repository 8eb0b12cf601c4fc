// The fixed-function switches and values the layer keeps (texturing, lighting, light 1,
// fog, point size, line width), the framebuffer state it passes to ES 2 and also keeps (for
// glPushAttrib, and for its wide lines), and the queries. A call that changes a value first
// draws the batches held (merge.cpp); one that sets a value again changes nothing, as in Mesa.
#include <GL/gl.h>

#include <cstring>

#include "es2/calls.h"
#include "es2/state.h"

namespace es2 {

void applyServerState(const FixedState& f) {
  auto set = [](GLenum cap, bool on) { on ? gl.Enable(cap) : gl.Disable(cap); };
  set(GL_BLEND, f.blend);
  set(GL_DEPTH_TEST, f.depthTest);
  set(GL_SCISSOR_TEST, f.scissorTest);
  gl.BlendFunc(f.blendSource, f.blendDestination);
  gl.DepthFunc(f.depthFunc);
  gl.ColorMask(f.colourMask[0], f.colourMask[1], f.colourMask[2], f.colourMask[3]);
  gl.Viewport(f.viewport[0], f.viewport[1], f.viewport[2], f.viewport[3]);
  gl.Scissor(f.scissor[0], f.scissor[1], f.scissor[2], f.scissor[3]);
  gl.ClearColor(f.clearColour[0], f.clearColour[1], f.clearColour[2], f.clearColour[3]);
  gl.ClearDepthf(f.clearDepth);
  gl.LineWidth(f.lineWidth < layer.lineWidthMax ? f.lineWidth : layer.lineWidthMax);
  gl.BindTexture(GL_TEXTURE_2D, f.texture);
}

namespace {
// The switch the layer keeps for a capability; nullptr for those it does not.
bool* switchOf(GLenum cap) {
  FixedState& f = layer.fixed;
  switch (cap) {
    case GL_TEXTURE_2D: return &f.texture2D;
    case GL_LIGHTING: return &f.lighting;
    case GL_LIGHT1: return &f.light1;
    case GL_FOG: return &f.fog;
    case GL_BLEND: return &f.blend;
    case GL_DEPTH_TEST: return &f.depthTest;
    case GL_SCISSOR_TEST: return &f.scissorTest;
    default: return nullptr;
  }
}

void setCapability(GLenum cap, bool on) {
  bool* kept = switchOf(cap);
  if (kept != nullptr && *kept == on) return;
  if (cap == GL_LINE_SMOOTH && !on) return;  // aliased lines only: the piece only turns it off
  flushBatches();
  if (cap == GL_LINE_SMOOTH) return;
  if (kept != nullptr) *kept = on;
  if (cap == GL_LIGHT1) ++layer.changes[kLight];
  if (kept == nullptr || cap == GL_BLEND || cap == GL_DEPTH_TEST || cap == GL_SCISSOR_TEST) {
    on ? gl.Enable(cap) : gl.Disable(cap);
  }
}

// Whether `to` holds other values than `from`, `count` of them; when it does, the batches
// held are drawn first (with the values they were given under).
template <typename T>
bool changes(const T* from, const T* to, size_t count) {
  if (std::memcmp(from, to, count * sizeof(T)) == 0) return false;
  flushBatches();
  return true;
}

void bumpAll() {
  for (uint32_t& c : layer.changes) ++c;
}

// Keeps four values of a call.
template <typename T, typename V>
void keep(T (&to)[4], V a, V b, V c, V d) {
  to[0] = a;
  to[1] = b;
  to[2] = c;
  to[3] = d;
}
}  // namespace
}  // namespace es2

using es2::gl;
using es2::layer;

extern "C" {

void glEnable(GLenum cap) { es2::setCapability(cap, true); }
void glDisable(GLenum cap) { es2::setCapability(cap, false); }

void glLightfv(GLenum light, GLenum name, const GLfloat* v) {
  if (light != GL_LIGHT1) return;
  es2::FixedState& f = layer.fixed;
  float value[4];
  float* kept = nullptr;
  switch (name) {
    case GL_AMBIENT: kept = f.lightAmbient; std::memcpy(value, v, sizeof value); break;
    case GL_DIFFUSE: kept = f.lightDiffuse; std::memcpy(value, v, sizeof value); break;
    case GL_POSITION: {
      // Into eye coordinates by the modelview of this moment; a point by its w.
      kept = f.lightPosition;
      es2::transformPoint(layer.modelview.current(), v, value);
      if (value[3] != 0.0f) {
        for (int i = 0; i < 3; ++i) value[i] /= value[3];
        value[3] = 1.0f;
      }
      break;
    }
    default: return;
  }
  if (!es2::changes(kept, value, 4)) return;
  std::memcpy(kept, value, sizeof value);
  ++layer.changes[es2::kLight];
}

void glFogf(GLenum name, GLfloat value) {
  es2::FixedState& f = layer.fixed;
  if (name == GL_FOG_MODE) {
    const GLenum mode = static_cast<GLenum>(value);
    if (es2::changes(&f.fogMode, &mode, 1)) f.fogMode = mode;
    return;
  }
  float* kept = name == GL_FOG_DENSITY ? &f.fogDensity
                : name == GL_FOG_START ? &f.fogStart
                : name == GL_FOG_END   ? &f.fogEnd
                                       : nullptr;
  if (kept == nullptr || !es2::changes(kept, &value, 1)) return;
  *kept = value;
  ++layer.changes[es2::kFog];
}

void glFogi(GLenum name, GLint value) { glFogf(name, static_cast<GLfloat>(value)); }

void glFogfv(GLenum name, const GLfloat* values) {
  if (name != GL_FOG_COLOR) {
    glFogf(name, values[0]);
    return;
  }
  if (!es2::changes(layer.fixed.fogColour, values, 4)) return;
  std::memcpy(layer.fixed.fogColour, values, sizeof layer.fixed.fogColour);
  ++layer.changes[es2::kFog];
}

// Smooth shading is ES 2's own; GL's hints change nothing on Mesa (it always corrects
// perspective and fogs per fragment).
void glShadeModel(GLenum) {}
void glHint(GLenum, GLenum) {}

void glPointSize(GLfloat size) {
  if (!es2::changes(&layer.fixed.pointSize, &size, 1)) return;
  layer.fixed.pointSize = size;
  ++layer.changes[es2::kPoint];
}

void glLineWidth(GLfloat width) {
  if (!es2::changes(&layer.fixed.lineWidth, &width, 1)) return;
  layer.fixed.lineWidth = width;
  gl.LineWidth(width < layer.lineWidthMax ? width : layer.lineWidthMax);
  ++layer.changes[es2::kLine];
}

void glPushAttrib(GLbitfield) {
  es2::flushBatches();  // as Mesa does
  layer.attribStack.push_back(layer.fixed);
}

void glPopAttrib() {
  if (layer.attribStack.empty()) return;
  es2::flushBatches();
  layer.fixed = layer.attribStack.back();
  layer.attribStack.pop_back();
  es2::applyServerState(layer.fixed);
  es2::bumpAll();
}

void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
  const GLint box[4] = {x, y, w, h};
  if (!es2::changes(layer.fixed.viewport, box, 4)) return;
  es2::keep(layer.fixed.viewport, x, y, w, h);
  gl.Viewport(x, y, w, h);
  ++layer.changes[es2::kLine];
}

void glScissor(GLint x, GLint y, GLsizei w, GLsizei h) {
  const GLint box[4] = {x, y, w, h};
  if (!es2::changes(layer.fixed.scissor, box, 4)) return;
  es2::keep(layer.fixed.scissor, x, y, w, h);
  gl.Scissor(x, y, w, h);
}

void glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
  const GLboolean mask[4] = {r, g, b, a};
  if (!es2::changes(layer.fixed.colourMask, mask, 4)) return;
  es2::keep(layer.fixed.colourMask, r, g, b, a);
  gl.ColorMask(r, g, b, a);
}

void glBlendFunc(GLenum source, GLenum destination) {
  const GLenum wanted[2] = {source, destination};
  const GLenum kept[2] = {layer.fixed.blendSource, layer.fixed.blendDestination};
  if (!es2::changes(kept, wanted, 2)) return;
  layer.fixed.blendSource = source;
  layer.fixed.blendDestination = destination;
  gl.BlendFunc(source, destination);
}

void glDepthFunc(GLenum func) {
  if (!es2::changes(&layer.fixed.depthFunc, &func, 1)) return;
  layer.fixed.depthFunc = func;
  gl.DepthFunc(func);
}

void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
  es2::keep(layer.fixed.clearColour, r, g, b, a);
  gl.ClearColor(r, g, b, a);
}

void glClearDepth(GLclampd depth) {
  layer.fixed.clearDepth = static_cast<float>(depth);
  gl.ClearDepthf(layer.fixed.clearDepth);
}

void glClear(GLbitfield mask) {
  es2::flushBatches();
  gl.Clear(mask);
}

GLenum glGetError() { return gl.GetError(); }

void glGetIntegerv(GLenum name, GLint* values) { gl.GetIntegerv(name, values); }

// GL 1.1 with no extension is what the layer offers; the renderer's own names pass through.
const GLubyte* glGetString(GLenum name) {
  if (name == GL_VERSION) return reinterpret_cast<const GLubyte*>(layer.version);
  if (name == GL_EXTENSIONS) return reinterpret_cast<const GLubyte*>("");
  return gl.GetString(name);
}

void glFlush() {
  es2::flushBatches();
  gl.Flush();
}

void glFinish() {
  es2::flushBatches();
  gl.Finish();
}

}  // extern "C"
