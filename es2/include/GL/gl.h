// The OpenGL 1.1 the piece calls, as the ES 2 layer (es2/) provides it: the types, the
// constants and the entry points of GL 1.1 that the scenes, render/, mesh/, demo/, app/,
// particles/ and the capture tool use, and nothing else. In the ES 2 build this folder
// comes first on the include path, so `#include <GL/gl.h>` finds it in place of the
// system's; the values are GL's own numbers.
#ifndef ZENTRIVO_ES2_GL_H
#define ZENTRIVO_ES2_GL_H

#ifdef __cplusplus
extern "C" {
#endif

// GLenum, GLbitfield and GLuint are one and the same type to the compiler, as are GLboolean and
// GLubyte, so swapped arguments compile without a word. GLclampf is a plain float too: the type
// itself clamps nothing.
typedef unsigned int GLenum;
typedef unsigned char GLboolean;
typedef unsigned int GLbitfield;
typedef void GLvoid;
typedef signed char GLbyte;
typedef short GLshort;
typedef int GLint;
typedef unsigned char GLubyte;
typedef unsigned short GLushort;
typedef unsigned int GLuint;
typedef int GLsizei;
typedef float GLfloat;
typedef float GLclampf;
typedef double GLdouble;
typedef double GLclampd;

#define GL_VERSION_1_1 1

#define GL_FALSE 0
#define GL_TRUE 1
#define GL_NO_ERROR 0
#define GL_INVALID_ENUM 0x0500
#define GL_INVALID_VALUE 0x0501
#define GL_INVALID_OPERATION 0x0502
#define GL_STACK_OVERFLOW 0x0503
#define GL_STACK_UNDERFLOW 0x0504
#define GL_OUT_OF_MEMORY 0x0505

// Primitives.
#define GL_POINTS 0x0000
#define GL_LINES 0x0001
// Strips merged into one draw need their ends in stripEnds: 5 vertices with an end at 3 give the
// strips 0 to 2 and 3 to 4, and no line joins 2 to 3.
#define GL_LINE_STRIP 0x0003
// Long draws are cut at 65535 vertices, not 65536, because 65536 leaves a remainder of 1 and would
// cut a triangle in two.
#define GL_TRIANGLES 0x0004
// ES 2 has no such primitive, so drawVertices draws these as indexed triangles: 8 vertices take 12
// indices. drawList hands its mode straight to DrawArrays, so a list's ranges must already be in a
// mode ES 2 knows.
#define GL_QUADS 0x0007

// Capabilities.
#define GL_LINE_SMOOTH 0x0B20
// ES 2 has no switch for lighting, fog or texturing; featuresOf turns the three flags into the
// choice of a shader program instead.
#define GL_LIGHTING 0x0B50
#define GL_FOG 0x0B60
#define GL_DEPTH_TEST 0x0B71
#define GL_BLEND 0x0BE2
#define GL_SCISSOR_TEST 0x0C11
#define GL_TEXTURE_2D 0x0DE1
#define GL_LIGHT0 0x4000
// With this light off, a lit draw keeps a scene colour of 0.2 * 0.2 = 0.04 and no diffuse; on,
// with an ambient of 0.5, the scene colour is 0.04 + 0.5 * 0.2 = 0.14.
#define GL_LIGHT1 0x4001

// Matrices.
#define GL_MODELVIEW 0x1700
#define GL_PROJECTION 0x1701
#define GL_TEXTURE 0x1702

// Lights and fog.
#define GL_AMBIENT 0x1200
#define GL_DIFFUSE 0x1201
#define GL_POSITION 0x1203
#define GL_FOG_DENSITY 0x0B62
#define GL_FOG_START 0x0B63
#define GL_FOG_END 0x0B64
#define GL_FOG_MODE 0x0B65
#define GL_FOG_COLOR 0x0B66
#define GL_EXP 0x0800
#define GL_SMOOTH 0x1D01

// Hints.
#define GL_PERSPECTIVE_CORRECTION_HINT 0x0C50
#define GL_FOG_HINT 0x0C54
#define GL_DONT_CARE 0x1100
#define GL_NICEST 0x1102

// Blending and depth.
#define GL_ZERO 0
#define GL_ONE 1
#define GL_LEQUAL 0x0203
#define GL_LESS 0x0201

// Buffers and attributes.
#define GL_DEPTH_BUFFER_BIT 0x00000100
#define GL_COLOR_BUFFER_BIT 0x00004000
#define GL_ALL_ATTRIB_BITS 0x000fffff
#define GL_COMPILE 0x1300

// Pixels and textures.
#define GL_UNPACK_ALIGNMENT 0x0CF5
// Rows start at multiples of this many bytes, 4 by default: a 5-pixel GL_RGB row of bytes takes
// 16, not 15.
#define GL_PACK_ALIGNMENT 0x0D05
#define GL_UNSIGNED_BYTE 0x1401
#define GL_FLOAT 0x1406
#define GL_RGB 0x1907
#define GL_RGBA 0x1908
#define GL_NEAREST 0x2600
#define GL_LINEAR 0x2601
#define GL_TEXTURE_MAG_FILTER 0x2800
// GL's default for this filter reads mipmaps, so a texture with only level 0 must be given
// GL_NEAREST or GL_LINEAR before it can be sampled.
#define GL_TEXTURE_MIN_FILTER 0x2801
#define GL_TEXTURE_WRAP_S 0x2802
#define GL_TEXTURE_WRAP_T 0x2803

// State queries.
#define GL_VIEWPORT 0x0BA2
#define GL_DEPTH_BITS 0x0D56
#define GL_VENDOR 0x1F00
#define GL_RENDERER 0x1F01
#define GL_VERSION 0x1F02
#define GL_EXTENSIONS 0x1F03

// Drawing.
void glBegin(GLenum mode);
void glEnd(void);
// A vertex takes the colour, normal and texture coordinate current at this call, so those are set
// before it; z is 0.
void glVertex2f(GLfloat x, GLfloat y);
void glVertex3f(GLfloat x, GLfloat y, GLfloat z);
void glVertex3fv(const GLfloat* v);
void glNormal3f(GLfloat x, GLfloat y, GLfloat z);
void glNormal3fv(const GLfloat* v);
void glTexCoord2f(GLfloat s, GLfloat t);
void glTexCoord2fv(const GLfloat* v);
void glTexCoord2i(GLint s, GLint t);
void glColor3f(GLfloat r, GLfloat g, GLfloat b);
void glPointSize(GLfloat size);
// Only a strip wider than the limit becomes quads: at a limit of 1, width 1 stays a line and width
// 3 is drawn with a halfWidth of 1.5.
void glLineWidth(GLfloat width);

// Display lists.
GLuint glGenLists(GLsizei range);
void glNewList(GLuint list, GLenum mode);
void glEndList(void);
void glCallList(GLuint list);

// Matrices.
void glMatrixMode(GLenum mode);
void glLoadIdentity(void);
void glPushMatrix(void);
void glPopMatrix(void);
// The angle is in degrees. Each of these calls multiplies the current matrix on the right, so the
// last one made acts on the vertices first.
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void glTranslatef(GLfloat x, GLfloat y, GLfloat z);
void glScalef(GLfloat x, GLfloat y, GLfloat z);

// Fixed-function state.
void glEnable(GLenum cap);
void glDisable(GLenum cap);
void glLightfv(GLenum light, GLenum name, const GLfloat* values);
void glFogf(GLenum name, GLfloat value);
void glFogi(GLenum name, GLint value);
void glFogfv(GLenum name, const GLfloat* values);
void glShadeModel(GLenum mode);
void glHint(GLenum target, GLenum mode);
void glPushAttrib(GLbitfield mask);
void glPopAttrib(void);

// Framebuffer state.
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void glScissor(GLint x, GLint y, GLsizei width, GLsizei height);
void glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha);
void glBlendFunc(GLenum source, GLenum destination);
void glDepthFunc(GLenum func);
void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha);
void glClearDepth(GLclampd depth);
// The scissor box, when its test is on, and the colour mask limit a clear as they limit a draw.
void glClear(GLbitfield mask);

// Textures and pixels.
void glGenTextures(GLsizei n, GLuint* textures);
void glBindTexture(GLenum target, GLuint texture);
void glTexParameteri(GLenum target, GLenum name, GLint value);
void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                  GLsizei height, GLint border, GLenum format, GLenum type, const GLvoid* pixels);
void glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x,
                         GLint y, GLsizei width, GLsizei height);
void glPixelStorei(GLenum name, GLint value);
void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                  GLvoid* pixels);

// Queries and completion.
GLenum glGetError(void);
// The caller's array must fit the answer: GL_VIEWPORT writes four values, GL_DEPTH_BITS one.
void glGetIntegerv(GLenum name, GLint* values);
const GLubyte* glGetString(GLenum name);
void glFlush(void);
void glFinish(void);

#ifdef __cplusplus
}
#endif

#endif
