// The shaders. Lighting is per vertex (GL 1.1's default material: ambient 0.2, diffuse 0.8,
// no specular, no emission; the scene ambient 0.2; light 1 positional or directional with no
// attenuation; the normal as the normal matrix leaves it, not normalised). Fog is per
// fragment, GL_EXP of the eye-space |z| interpolated across the primitive. Texturing
// modulates the colour (GL_MODULATE); the texture coordinate goes through the texture matrix,
// whose q is taken as 1 (the piece's texture matrix only translates).
#include "es2/programs.h"

#include <cstdio>
#include <cstring>

#include "es2/calls.h"

namespace es2 {
namespace {

// Both sources are compiled after the defines of preamble(), so neither has a #version line of its
// own, and an input declared under an #ifdef exists only in the variants with that feature. In the
// LINE_QUADS part every corner works out the whole segment and then picks its own end. A level
// line at y 3.5 from x 2.3 to 5.7 starts and ends inside the diamonds of pixels 2 and 5: the
// start's pixel counts, the end's does not, so first is 2, last is 4 and the quad runs from 2 to
// 5. Drawn the other way it covers pixels 5 down to 3.
const char* const kVertexSource = R"(
attribute vec3 aPosition;
attribute vec4 aColour;
attribute vec3 aNormal;
attribute vec2 aTexCoord;
uniform mat4 uModelviewProjection;
varying vec4 vColour;
#ifdef TEXTURED
uniform mat4 uTextureMatrix;
varying vec4 vTexCoord;
#endif
#if defined(LIT) || defined(FOGGED)
uniform mat4 uModelview;
#endif
#ifdef LIT
uniform mat3 uNormalMatrix;
uniform vec3 uSceneColour;
uniform vec3 uLightDiffuse;
uniform vec4 uLightPosition;
#endif
#ifdef FOGGED
varying float vFogDepth;
#endif
#ifdef POINTS
uniform float uPointSize;
#endif
#ifdef LINE_QUADS
attribute vec3 aOther;
attribute vec2 aCorner;
uniform vec2 uHalfViewport;
uniform vec2 uViewportCorner;
uniform float uHalfWidth;
varying vec4 vLine;

// Whether a point (its offset from its pixel's centre, along the line's major axis and across
// it) lies in the pixel's diamond, its lower edges included.
bool inDiamond(vec2 f) {
  float d = abs(f.x) + abs(f.y);
  return d < 0.5 || (d == 0.5 && f.y < 0.0);
}

// One side of the viewport for a segment from t0 to t1 (Liang-Barsky): p the segment's
// component towards it, q the room from the segment's start to it.
void clipTo(float p, float q, inout float t0, inout float t1) {
  if (p == 0.0) {
    if (q < 0.0) t1 = -1.0;
    return;
  }
  if (p < 0.0) t0 = max(t0, q / p);
  if (p > 0.0) t1 = min(t1, q / p);
}
#endif
void main() {
  vec4 position = vec4(aPosition, 1.0);
#if defined(LIT) || defined(FOGGED)
  vec4 eye = uModelview * position;
#endif
#ifdef LIT
  vec3 normal = uNormalMatrix * aNormal;
  vec3 toLight = uLightPosition.w == 0.0 ? uLightPosition.xyz : uLightPosition.xyz - eye.xyz;
  float facing = max(dot(normal, normalize(toLight)), 0.0);
  vColour = vec4(clamp(uSceneColour + facing * uLightDiffuse, 0.0, 1.0), 1.0);
#else
  vColour = clamp(aColour, 0.0, 1.0);  // GL clamps the vertex colour before it is interpolated
#endif
#ifdef TEXTURED
  vTexCoord = uTextureMatrix * vec4(aTexCoord, 0.0, 1.0);
#endif
#ifdef FOGGED
  vFogDepth = abs(eye.z);
#endif
  gl_Position = uModelviewProjection * position;
#ifdef POINTS
  gl_PointSize = uPointSize;
#endif
#ifdef LINE_QUADS
  // The quad of an aliased wide line as llvmpipe draws it, in window coordinates (from the
  // viewport's corner): the segment clipped to the viewport first; along its major axis the
  // pixels of the diamond-exit rule (the start's pixel unless the start lies past its diamond,
  // the end's only when the end does), the quad's ends on those pixels' edges; across it the
  // pixels whose centres lie within half the width of the line, the lower edge included, which
  // the fragment shader picks from a quad half a pixel wider either side (so that any
  // rasteriser, of whatever precision, gives the same pixels). aCorner: the side (-1, 1), and 0
  // at the start, 1 at the end. (The ends keep their own depth.)
  vec4 otherEnd = uModelviewProjection * vec4(aOther, 1.0);
  vec2 here = (gl_Position.xy / gl_Position.w + 1.0) * uHalfViewport;
  vec2 there = (otherEnd.xy / otherEnd.w + 1.0) * uHalfViewport;
  bool atStart = aCorner.y < 0.5;
  vec2 start = atStart ? here : there;
  vec2 end = atStart ? there : here;
  vec2 d = end - start;
  float t0 = 0.0;
  float t1 = 1.0;
  clipTo(-d.x, start.x, t0, t1);
  clipTo(d.x, 2.0 * uHalfViewport.x - start.x, t0, t1);
  clipTo(-d.y, start.y, t0, t1);
  clipTo(d.y, 2.0 * uHalfViewport.y - start.y, t0, t1);
  if (t0 > t1) t1 = t0;  // wholly outside: no area
  end = start + t1 * d;
  start = start + t0 * d;
  bool xMajor = abs(end.x - start.x) >= abs(end.y - start.y);
  vec2 s = xMajor ? start : start.yx;  // (along the major axis, across it)
  vec2 e = xMajor ? end : end.yx;
  float dir = e.x > s.x ? 1.0 : -1.0;
  vec2 fs = s - floor(s) - 0.5;
  vec2 fe = e - floor(e) - 0.5;
  float first = floor(s.x) + (inDiamond(fs) || fs.x * dir < 0.0 ? 0.0 : dir);
  float last = floor(e.x) - (!inDiamond(fe) && fe.x * dir > 0.0 ? 0.0 : dir);
  float from = dir > 0.0 ? first : first + 1.0;
  float to = dir > 0.0 ? last + 1.0 : last;
  float along = atStart || (to - from) * dir <= 0.0 ? from : to;  // no pixel: no area
  float slope = e.x != s.x ? (e.y - s.y) / (e.x - s.x) : 0.0;
  float across = s.y + (along - s.x) * slope + aCorner.x * (uHalfWidth + 0.5);
  vec2 window = xMajor ? vec2(along, across) : vec2(across, along);
  gl_Position.xy = (window / uHalfViewport - 1.0) * gl_Position.w;
  // The line in the framebuffer's window coordinates (a point on it, along and across, and its
  // slope), with the half width, negative for a y-major line.
  vLine = vec4(s + (xMajor ? uViewportCorner : uViewportCorner.yx), slope, xMajor ? uHalfWidth : -uHalfWidth);
#endif
}
)";

// The varyings must keep the names and types the vertex source gives them, under the same defines,
// or the program does not link. The sign of vLine.w tells which window axis the line runs along,
// and its size is the half width: a level line at 10.0 with half width 1.5 keeps the pixel centres
// 8.5, 9.5 and 10.5 and discards 11.5. Fog leaves alpha alone; with density 0.5 at depth 2, f is
// exp(-1), so about 37% of the fragment's own colour stays.
const char* const kFragmentSource = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying vec4 vColour;
#ifdef TEXTURED
uniform sampler2D uTexture;
varying vec4 vTexCoord;
#endif
#ifdef LINE_QUADS
varying vec4 vLine;
#endif
#ifdef FOGGED
uniform vec4 uFogColour;
uniform float uFogDensity;
varying float vFogDepth;
#endif
void main() {
#ifdef LINE_QUADS
  vec2 at = vLine.w > 0.0 ? gl_FragCoord.xy : gl_FragCoord.yx;
  float line = vLine.y + (at.x - vLine.x) * vLine.z;
  if (at.y < line - abs(vLine.w) || at.y >= line + abs(vLine.w)) discard;
#endif
  vec4 colour = vColour;
#ifdef TEXTURED
  colour *= texture2D(uTexture, vTexCoord.xy);
#endif
#ifdef FOGGED
  float f = clamp(exp(-uFogDensity * vFogDepth), 0.0, 1.0);
  colour.rgb = mix(uFogColour.rgb, colour.rgb, f);
#endif
  gl_FragColor = colour;
}
)";

// Indexed by the feature bits themselves, so each combination of the five has its own entry:
// textured and fogged is 1 + 4 = 5. An id of 0 marks an entry not built yet.
Program programs[kFeatureCount];
// Holds the latest failure only. The error pointer program() hands out points here, so the next
// failure overwrites its text.
char failure[512];

// The defines of a key, before either shader's source.
void preamble(unsigned features, char* out, size_t size) {
  // GLSL wants #version ahead of everything but comments and white space, so it leads, and each
  // define needs its own newline. With all five features the text is 91 characters and the
  // terminator, within the caller's 160 bytes.
  std::snprintf(out, size, "#version 100\n%s%s%s%s%s",
                features & kTextured ? "#define TEXTURED\n" : "",
                features & kLit ? "#define LIT\n" : "", features & kFogged ? "#define FOGGED\n" : "",
                features & kPoints ? "#define POINTS\n" : "",
                features & kLineQuads ? "#define LINE_QUADS\n" : "");
}

// Whether a shader compiled or a program linked; else the log into `failure`, after `what`.
bool succeeded(GLuint object, GLenum status, void (*get)(GLuint, GLenum, GLint*),
               void (*log)(GLuint, GLsizei, GLsizei*, char*), const char* what) {
  // Starts as failure, so a query that writes nothing is not taken for success.
  GLint ok = 0;
  get(object, status, &ok);
  if (ok) return true;
  char text[400] = "";
  log(object, sizeof text, nullptr, text);
  // The log is cut to 399 characters, which with the longest prefix still fits in the 512 bytes of
  // `failure`.
  std::snprintf(failure, sizeof failure, "the layer's %s: %s", what, text);
  return false;
}

// Returns a shader the caller has to delete, or 0 with the reason left in `failure`.
GLuint compile(GLenum kind, const char* head, const char* body) {
  const GLuint shader = gl.CreateShader(kind);
  const char* parts[2] = {head, body};
  // GL joins the two strings in order, the defines first; the null lengths mean that both end at
  // their terminator.
  gl.ShaderSource(shader, 2, parts, nullptr);
  gl.CompileShader(shader);
  if (!succeeded(shader, kCompileStatus, gl.GetShaderiv, gl.GetShaderInfoLog,
                 kind == kVertexShader ? "vertex shader did not compile" : "fragment shader did not compile")) {
    // The log is part of the shader object, so this comes after succeeded() has read it.
    gl.DeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// `features` indexes the table unchecked and must be below kFeatureCount. A context must be
// current when the entry is not built yet. Building one also makes it the current program, while a
// cached one is returned without touching GL, so a caller can't count on either. A failure is not
// remembered: the next call with the same key compiles again.
Program* program(unsigned features, const char** error) {
  Program& p = programs[features];
  if (p.id != 0) return &p;
  char head[160];
  preamble(features, head, sizeof head);
  const GLuint vertex = compile(kVertexShader, head, kVertexSource);
  // Skipped when the vertex shader failed, so that `failure` keeps that first reason; a 0 here
  // then stands for either shader failing.
  const GLuint fragment = vertex != 0 ? compile(kFragmentShader, head, kFragmentSource) : 0;
  if (fragment == 0) {
    if (vertex != 0) gl.DeleteShader(vertex);
    *error = failure;
    return nullptr;
  }
  const GLuint id = gl.CreateProgram();
  gl.AttachShader(id, vertex);
  gl.AttachShader(id, fragment);
  const bool line = (features & kLineQuads) != 0;
  // Slots are taken up at link time, so all four are bound before LinkProgram. Binding a name that
  // a variant does not use is no error.
  gl.BindAttribLocation(id, kPosition, "aPosition");
  gl.BindAttribLocation(id, kColour, "aColour");
  // The wide line's attributes share the slots of the normal and the texture coordinate, so
  // vertices of either kind need no more than the same four slots.
  gl.BindAttribLocation(id, kNormal, line ? "aOther" : "aNormal");
  gl.BindAttribLocation(id, kTexCoord, line ? "aCorner" : "aTexCoord");
  gl.LinkProgram(id);
  // Only marks the shaders: GL keeps them while they are attached to the program. Done before the
  // link is checked, so both outcomes pass through it.
  gl.DeleteShader(vertex);
  gl.DeleteShader(fragment);
  if (!succeeded(id, kLinkStatus, gl.GetProgramiv, gl.GetProgramInfoLog, "program did not link")) {
    *error = failure;
    return nullptr;
  }
  // Set only once the link has succeeded, since a nonzero id is what makes later calls take the
  // entry as ready.
  p.id = id;
  // A uniform that this variant lacks gives -1, and GL ignores a glUniform call on location -1, so
  // the locations can be stored without looking at `features`.
  p.modelviewProjection = gl.GetUniformLocation(id, "uModelviewProjection");
  p.modelview = gl.GetUniformLocation(id, "uModelview");
  p.normalMatrix = gl.GetUniformLocation(id, "uNormalMatrix");
  p.textureMatrix = gl.GetUniformLocation(id, "uTextureMatrix");
  p.sceneColour = gl.GetUniformLocation(id, "uSceneColour");
  p.lightDiffuse = gl.GetUniformLocation(id, "uLightDiffuse");
  p.lightPosition = gl.GetUniformLocation(id, "uLightPosition");
  p.fogColour = gl.GetUniformLocation(id, "uFogColour");
  p.fogDensity = gl.GetUniformLocation(id, "uFogDensity");
  p.pointSize = gl.GetUniformLocation(id, "uPointSize");
  p.halfViewport = gl.GetUniformLocation(id, "uHalfViewport");
  p.halfWidth = gl.GetUniformLocation(id, "uHalfWidth");
  p.viewportCorner = gl.GetUniformLocation(id, "uViewportCorner");
  // Uniform1i acts on the program in use, so this has to come before the sampler is set.
  gl.UseProgram(id);
  const GLint sampler = gl.GetUniformLocation(id, "uTexture");
  // Texture unit 0. Uniform values stay with the program, so once after linking is enough.
  if (sampler >= 0) gl.Uniform1i(sampler, 0);
  // Nothing taken yet: every group is sent on the first draw.
  for (uint32_t& t : p.taken) t = ~0u;
  // Points into the static table, so the address stays the same, but forgetPrograms() clears what
  // it points to.
  return &p;
}

// Clears the records without any GL call, so the program objects themselves are not deleted here.
// Each id returns to 0, and program() builds its entry anew when next asked.
void forgetPrograms() {
  for (Program& p : programs) p = Program{};
}

}  // namespace es2
