// The fixed-function switches and values the layer keeps (texturing, lighting, light 1,
// fog, point size, line width), the framebuffer state it passes to ES 2 and also keeps (for
// glPushAttrib, and for its wide lines), and the queries.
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
void setCapability(GLenum cap, bool on) {
  FixedState& f = layer.fixed;
  switch (cap) {
    case GL_TEXTURE_2D: f.texture2D = on; return;
    case GL_LIGHTING: f.lighting = on; return;
    case GL_LIGHT1:
      f.light1 = on;
      ++layer.changes[kLight];
      return;
    case GL_FOG: f.fog = on; return;
    case GL_LINE_SMOOTH: return;  // aliased lines only: the piece only ever turns it off
    case GL_BLEND: f.blend = on; break;
    case GL_DEPTH_TEST: f.depthTest = on; break;
    case GL_SCISSOR_TEST: f.scissorTest = on; break;
    default: break;
  }
  on ? gl.Enable(cap) : gl.Disable(cap);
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
  switch (name) {
    case GL_AMBIENT: std::memcpy(f.lightAmbient, v, sizeof f.lightAmbient); break;
    case GL_DIFFUSE: std::memcpy(f.lightDiffuse, v, sizeof f.lightDiffuse); break;
    case GL_POSITION: {
      // Into eye coordinates by the modelview of this moment; a point by its w.
      float eye[4];
      es2::transformPoint(layer.modelview.current(), v, eye);
      if (eye[3] != 0.0f) {
        for (int i = 0; i < 3; ++i) eye[i] /= eye[3];
        eye[3] = 1.0f;
      }
      std::memcpy(f.lightPosition, eye, sizeof eye);
      break;
    }
    default: return;
  }
  ++layer.changes[es2::kLight];
}

void glFogf(GLenum name, GLfloat value) {
  es2::FixedState& f = layer.fixed;
  switch (name) {
    case GL_FOG_DENSITY: f.fogDensity = value; break;
    case GL_FOG_START: f.fogStart = value; break;
    case GL_FOG_END: f.fogEnd = value; break;
    case GL_FOG_MODE: f.fogMode = static_cast<GLenum>(value); break;
    default: return;
  }
  ++layer.changes[es2::kFog];
}

void glFogi(GLenum name, GLint value) { glFogf(name, static_cast<GLfloat>(value)); }

void glFogfv(GLenum name, const GLfloat* values) {
  if (name != GL_FOG_COLOR) {
    glFogf(name, values[0]);
    return;
  }
  std::memcpy(layer.fixed.fogColour, values, sizeof layer.fixed.fogColour);
  ++layer.changes[es2::kFog];
}

// Smooth shading is ES 2's own; GL's hints change nothing on Mesa (it always corrects
// perspective and fogs per fragment).
void glShadeModel(GLenum) {}
void glHint(GLenum, GLenum) {}

void glPointSize(GLfloat size) {
  layer.fixed.pointSize = size;
  ++layer.changes[es2::kPoint];
}

void glLineWidth(GLfloat width) {
  layer.fixed.lineWidth = width;
  gl.LineWidth(width < layer.lineWidthMax ? width : layer.lineWidthMax);
  ++layer.changes[es2::kLine];
}

void glPushAttrib(GLbitfield) { layer.attribStack.push_back(layer.fixed); }

void glPopAttrib() {
  if (layer.attribStack.empty()) return;
  layer.fixed = layer.attribStack.back();
  layer.attribStack.pop_back();
  es2::applyServerState(layer.fixed);
  es2::bumpAll();
}

void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
  es2::keep(layer.fixed.viewport, x, y, w, h);
  gl.Viewport(x, y, w, h);
  ++layer.changes[es2::kLine];
}

void glScissor(GLint x, GLint y, GLsizei w, GLsizei h) {
  es2::keep(layer.fixed.scissor, x, y, w, h);
  gl.Scissor(x, y, w, h);
}

void glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
  es2::keep(layer.fixed.colourMask, r, g, b, a);
  gl.ColorMask(r, g, b, a);
}

void glBlendFunc(GLenum source, GLenum destination) {
  layer.fixed.blendSource = source;
  layer.fixed.blendDestination = destination;
  gl.BlendFunc(source, destination);
}

void glDepthFunc(GLenum func) {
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

void glClear(GLbitfield mask) { gl.Clear(mask); }

GLenum glGetError() { return gl.GetError(); }

void glGetIntegerv(GLenum name, GLint* values) { gl.GetIntegerv(name, values); }

// GL 1.1 with no extension is what the layer offers; the renderer's own names pass through.
const GLubyte* glGetString(GLenum name) {
  if (name == GL_VERSION) return reinterpret_cast<const GLubyte*>(layer.version);
  if (name == GL_EXTENSIONS) return reinterpret_cast<const GLubyte*>("");
  return gl.GetString(name);
}

void glFlush() { gl.Flush(); }
void glFinish() { gl.Finish(); }

}  // extern "C"
