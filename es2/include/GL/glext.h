// What the capture tool's read-back names beyond GL 1.1, for the ES 2 build: the BGRA
// order the layer's glReadPixels delivers, and the pack-buffer names the tool looks up
// only on a context that offers them (the layer's does not: it reports GL 1.1).
#ifndef ZENTRIVO_ES2_GLEXT_H
#define ZENTRIVO_ES2_GLEXT_H

#include <GL/gl.h>
#include <stddef.h>

#define GL_BGRA 0x80E1
#define GL_PIXEL_PACK_BUFFER 0x88EB
#define GL_STREAM_READ 0x88E1
#define GL_READ_ONLY 0x88B8

typedef ptrdiff_t GLsizeiptr;
typedef void (*PFNGLGENBUFFERSPROC)(GLsizei n, GLuint* buffers);
typedef void (*PFNGLDELETEBUFFERSPROC)(GLsizei n, const GLuint* buffers);
typedef void (*PFNGLBINDBUFFERPROC)(GLenum target, GLuint buffer);
typedef void (*PFNGLBUFFERDATAPROC)(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
typedef void* (*PFNGLMAPBUFFERPROC)(GLenum target, GLenum access);
typedef GLboolean (*PFNGLUNMAPBUFFERPROC)(GLenum target);

#endif
