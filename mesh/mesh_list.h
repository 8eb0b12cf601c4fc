// Display lists compiled from mesh sets. Start-up compiles each loaded set once;
// the scenes replay the list with glCallList under their own transforms and state.
// A list holds the colour white, then one GL_TRIANGLES primitive per mesh with a
// texture coordinate, a normal and a vertex per corner; nothing else.
#pragma once

#include <GL/gl.h>

#include "mesh/mesh_set.h"

namespace mesh {

// Draws every mesh of the set in immediate mode (used while compiling a list).
void drawMeshSet(const MeshSet& set);

// Obtains a new list name into `list` and compiles drawMeshSet(set) into it.
void buildMeshList(const MeshSet& set, GLuint& list);

// The lists of the three global sets, rewritten at every start-up.
extern GLuint aircraftList;   // from aircraftMeshSet, replayed by the flight scene
extern GLuint tunnelList;     // from tunnelMeshSet, replayed by the intro scene
extern GLuint ringList;       // from ringMeshSet, replayed by the ring scene

}  // namespace mesh
