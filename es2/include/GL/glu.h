// The three GLU calls the piece makes, as the ES 2 layer (es2/) provides them: the
// perspective and the look-at matrices, and a 2D texture with its mipmaps.
#ifndef ZENTRIVO_ES2_GLU_H
#define ZENTRIVO_ES2_GLU_H

#include <GL/gl.h>

#ifdef __cplusplus
extern "C" {
#endif

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar);
void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centreX, GLdouble centreY,
               GLdouble centreZ, GLdouble upX, GLdouble upY, GLdouble upZ);
GLint gluBuild2DMipmaps(GLenum target, GLint components, GLint width, GLint height, GLenum format,
                        GLenum type, const void* data);

#ifdef __cplusplus
}
#endif

#endif
