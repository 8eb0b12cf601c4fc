#include "render/gl_presence.h"

#include <GL/gl.h>

// With no current context the GL dispatch answers every query with nothing.
bool glContextIsCurrent() { return glGetString(GL_VERSION) != nullptr; }
