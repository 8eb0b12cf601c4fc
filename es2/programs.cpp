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
attribute float aSide;
uniform vec2 uHalfViewport;
uniform float uHalfWidth;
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
  // Across the line's major axis in window space by half the width, as GL 1.1 widens an
  // aliased line: up and down for an x-major line, sideways for a y-major one.
  vec4 other = uModelviewProjection * vec4(aOther, 1.0);
  vec2 along = (other.xy / other.w - gl_Position.xy / gl_Position.w) * uHalfViewport;
  vec2 across = abs(along.x) >= abs(along.y) ? vec2(0.0, 1.0) : vec2(1.0, 0.0);
  gl_Position.xy += across * aSide * uHalfWidth / uHalfViewport * gl_Position.w;
#endif
}
)";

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
#ifdef FOGGED
uniform vec4 uFogColour;
uniform float uFogDensity;
varying float vFogDepth;
#endif
void main() {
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

Program programs[kFeatureCount];
char failure[512];

// The defines of a key, before either shader's source.
void preamble(unsigned features, char* out, size_t size) {
  std::snprintf(out, size, "#version 100\n%s%s%s%s%s",
                features & kTextured ? "#define TEXTURED\n" : "",
                features & kLit ? "#define LIT\n" : "", features & kFogged ? "#define FOGGED\n" : "",
                features & kPoints ? "#define POINTS\n" : "",
                features & kLineQuads ? "#define LINE_QUADS\n" : "");
}

// Whether a shader compiled or a program linked; else the log into `failure`, after `what`.
bool succeeded(GLuint object, GLenum status, void (*get)(GLuint, GLenum, GLint*),
               void (*log)(GLuint, GLsizei, GLsizei*, char*), const char* what) {
  GLint ok = 0;
  get(object, status, &ok);
  if (ok) return true;
  char text[400] = "";
  log(object, sizeof text, nullptr, text);
  std::snprintf(failure, sizeof failure, "the layer's %s: %s", what, text);
  return false;
}

GLuint compile(GLenum kind, const char* head, const char* body) {
  const GLuint shader = gl.CreateShader(kind);
  const char* parts[2] = {head, body};
  gl.ShaderSource(shader, 2, parts, nullptr);
  gl.CompileShader(shader);
  if (!succeeded(shader, kCompileStatus, gl.GetShaderiv, gl.GetShaderInfoLog,
                 kind == kVertexShader ? "vertex shader did not compile" : "fragment shader did not compile")) {
    gl.DeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

Program* program(unsigned features, const char** error) {
  Program& p = programs[features];
  if (p.id != 0) return &p;
  char head[160];
  preamble(features, head, sizeof head);
  const GLuint vertex = compile(kVertexShader, head, kVertexSource);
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
  gl.BindAttribLocation(id, kPosition, "aPosition");
  gl.BindAttribLocation(id, kColour, "aColour");
  gl.BindAttribLocation(id, kNormal, line ? "aOther" : "aNormal");
  gl.BindAttribLocation(id, kTexCoord, line ? "aSide" : "aTexCoord");
  gl.LinkProgram(id);
  gl.DeleteShader(vertex);
  gl.DeleteShader(fragment);
  if (!succeeded(id, kLinkStatus, gl.GetProgramiv, gl.GetProgramInfoLog, "program did not link")) {
    *error = failure;
    return nullptr;
  }
  p.id = id;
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
  gl.UseProgram(id);
  const GLint sampler = gl.GetUniformLocation(id, "uTexture");
  if (sampler >= 0) gl.Uniform1i(sampler, 0);
  // Nothing taken yet: every group is sent on the first draw.
  for (uint32_t& t : p.taken) t = ~0u;
  return &p;
}

void forgetPrograms() {
  for (Program& p : programs) p = Program{};
}

}  // namespace es2
