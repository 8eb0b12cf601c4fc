// The OpenGL ES 2.0 entry points the layer draws with, looked up by name when a context
// is attached (es2/layer.h): the layer defines the GL 1.1 names itself, so it reaches the
// ES 2 ones through this table, never by linking them. Only ES 2.0 core calls are listed,
// each of which WebGL 1 has too.
#pragma once

#include <GL/gl.h>
#include <stddef.h>

namespace es2 {

// ES 2 names the GL 1.1 header does not hold.
constexpr GLenum kUnsignedShort = 0x1403;
// Target for vertex data in BindBuffer and BufferData. VertexAttribPointer remembers the buffer
// bound here at the time of its call, and its last argument is then a byte offset into that
// buffer, not an address; binding another buffer later does not move attributes already set.
constexpr GLenum kArrayBuffer = 0x8892;
// Target for index data. With a buffer bound here the last argument of DrawElements is a byte
// offset into it: with 16-bit indices, starting at the seventh index means offset 12. WebGL 1 does
// not let a buffer once bound to one of the two targets be bound to the other, so vertices and
// indices need separate buffers.
constexpr GLenum kElementArrayBuffer = 0x8893;
// Usage for BufferData where the contents are set once and drawn many times. It is a hint about
// speed only: the buffer may still be filled again.
constexpr GLenum kStaticDraw = 0x88E4;
// Usage for contents replaced again and again. BufferData gives the buffer a whole new store each
// time, so the size passed must cover everything the next draw reads.
constexpr GLenum kDynamicDraw = 0x88E8;
// Kind for CreateShader. In ES 2 a fragment shader has no default precision for floats, so its
// source must declare one or it does not compile.
constexpr GLenum kFragmentShader = 0x8B30;
// The other kind for CreateShader. An ES 2 program links only with one compiled shader of each
// kind attached.
constexpr GLenum kVertexShader = 0x8B31;
// Asked through GetShaderiv after CompileShader, which returns nothing and raises no GL error for
// faulty source; zero here is the sign of failure, and GetShaderInfoLog then has the reason.
constexpr GLenum kCompileStatus = 0x8B81;
// Asked through GetProgramiv after LinkProgram. Order matters around the link: BindAttribLocation
// counts only for a link that follows it, while uniform locations exist only after a successful
// link and must be fetched again after another.
constexpr GLenum kLinkStatus = 0x8B82;
// GetFloatv writes two floats for this name, smallest and largest width, so it needs room for
// both. ES 2 promises only width 1: where the range is 1 to 1, the width of 2 that start-up sets
// draws as 1.
constexpr GLenum kAliasedLineWidthRange = 0x846E;
// Two floats again, smallest and largest. ES 2 has no call for the point size; the vertex shader
// writes gl_PointSize, and the value is clamped to this range.
constexpr GLenum kAliasedPointSizeRange = 0x846D;

// One line per entry point: return type, name without "gl", parameters.
#define ZENTRIVO_ES2_CALLS(X)                                                                  \
  X(void, Enable, (GLenum cap))                                                                \
  X(void, Disable, (GLenum cap))                                                               \
  X(void, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h))                                  \
  X(void, Scissor, (GLint x, GLint y, GLsizei w, GLsizei h))                                   \
  X(void, ColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a))                     \
  X(void, BlendFunc, (GLenum s, GLenum d))                                                     \
  X(void, DepthFunc, (GLenum f))                                                               \
  X(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a))                            \
  X(void, ClearDepthf, (GLfloat d))                                                            \
  X(void, Clear, (GLbitfield mask))                                                            \
  X(void, LineWidth, (GLfloat w))                                                              \
  X(void, GenTextures, (GLsizei n, GLuint* t))                                                 \
  X(void, BindTexture, (GLenum target, GLuint t))                                              \
  X(void, TexParameteri, (GLenum target, GLenum name, GLint value))                            \
  X(void, TexImage2D, (GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h,       \
                       GLint border, GLenum format, GLenum type, const void* pixels))          \
  X(void, CopyTexSubImage2D, (GLenum target, GLint level, GLint xo, GLint yo, GLint x,         \
                              GLint y, GLsizei w, GLsizei h))                                  \
  X(void, PixelStorei, (GLenum name, GLint value))                                             \
  X(void, ReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,     \
                       void* pixels))                                                          \
  X(GLenum, GetError, (void))                                                                  \
  X(void, GetIntegerv, (GLenum name, GLint* values))                                           \
  X(void, GetFloatv, (GLenum name, GLfloat* values))                                           \
  X(const GLubyte*, GetString, (GLenum name))                                                  \
  X(void, Flush, (void))                                                                       \
  X(void, Finish, (void))                                                                      \
  X(void, GenBuffers, (GLsizei n, GLuint* b))                                                  \
  X(void, BindBuffer, (GLenum target, GLuint b))                                               \
  X(void, BufferData, (GLenum target, ptrdiff_t size, const void* data, GLenum usage))         \
  X(GLuint, CreateShader, (GLenum kind))                                                       \
  X(void, ShaderSource, (GLuint s, GLsizei n, const char* const* text, const GLint* lengths))  \
  X(void, CompileShader, (GLuint s))                                                           \
  X(void, GetShaderiv, (GLuint s, GLenum name, GLint* value))                                  \
  X(void, GetShaderInfoLog, (GLuint s, GLsizei size, GLsizei* length, char* log))              \
  X(void, DeleteShader, (GLuint s))                                                            \
  X(GLuint, CreateProgram, (void))                                                             \
  X(void, AttachShader, (GLuint p, GLuint s))                                                  \
  X(void, BindAttribLocation, (GLuint p, GLuint index, const char* name))                      \
  X(void, LinkProgram, (GLuint p))                                                             \
  X(void, GetProgramiv, (GLuint p, GLenum name, GLint* value))                                 \
  X(void, GetProgramInfoLog, (GLuint p, GLsizei size, GLsizei* length, char* log))             \
  X(void, UseProgram, (GLuint p))                                                              \
  X(GLint, GetUniformLocation, (GLuint p, const char* name))                                   \
  X(void, Uniform1i, (GLint at, GLint v))                                                      \
  X(void, Uniform1f, (GLint at, GLfloat v))                                                    \
  X(void, Uniform2f, (GLint at, GLfloat a, GLfloat b))                                         \
  X(void, Uniform3fv, (GLint at, GLsizei n, const GLfloat* v))                                 \
  X(void, Uniform4fv, (GLint at, GLsizei n, const GLfloat* v))                                 \
  X(void, UniformMatrix3fv, (GLint at, GLsizei n, GLboolean transpose, const GLfloat* v))      \
  X(void, UniformMatrix4fv, (GLint at, GLsizei n, GLboolean transpose, const GLfloat* v))      \
  X(void, VertexAttribPointer, (GLuint index, GLint size, GLenum type, GLboolean normalised,   \
                                GLsizei stride, const void* offset))                           \
  X(void, EnableVertexAttribArray, (GLuint index))                                             \
  X(void, DisableVertexAttribArray, (GLuint index))                                            \
  X(void, VertexAttrib4fv, (GLuint index, const GLfloat* v))                                   \
  X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count))                               \
  X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const void* offset))

// One function pointer per line of the list, so a new line there adds both the member here and its
// lookup in loadCalls. The pointers start null, and calling through one before a successful load
// is undefined. loadCalls fills a local copy and assigns it to the table only once every name was
// found, so a failed load leaves the earlier table whole.
struct Calls {
// The line X(void, Enable, (GLenum cap)) becomes void (*Enable)(GLenum cap) = nullptr. The
// parameters stand in their own parentheses so that their commas do not split them into several
// macro arguments.
#define ZENTRIVO_ES2_POINTER(result, name, parameters) result(*name) parameters = nullptr;
  // The types in the list are the only statement of each signature: loadCalls casts the loader's
  // untyped pointer to them, so the compiler cannot notice a line that differs from the real entry
  // point.
  ZENTRIVO_ES2_CALLS(ZENTRIVO_ES2_POINTER)
#undef ZENTRIVO_ES2_POINTER
};

// The table of the attached context.
extern Calls gl;

// Fills the table through the loader ("glEnable" and so on); the name of the first entry
// point it cannot find, or nullptr when all were found.
const char* loadCalls(void* (*loader)(const char* name));

}  // namespace es2
