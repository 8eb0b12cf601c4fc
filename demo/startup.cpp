// Start-up: everything the scenes draw from, rebuilt at every pass.
#include "demo/startup.h"

#include <GL/gl.h>

#include "demo/anaglyph_mode.h"
#include "mesh/input_stream.h"
#include "mesh/mesh_list.h"
#include "mesh/mesh_set.h"
#include "render/demo_context.h"
#include "render/texture_list.h"
#include "scenes/cube_field.h"
#include "scenes/landscape.h"
#include "scenes/tunnel_data.h"

namespace {
// Reads one mesh file into its set (the stream closes at the end of the scope)
// and compiles the set into its display list.
void loadMesh(const char* path, MeshSet& set, GLuint& list) {
  {
    FileInputStream stream(path);
    set.load(stream);
  }
  buildMeshList(set, list);
}

// Clear values, depth test, smooth shading, line width.
void setInitialGLState() {
  glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
  glClearDepth(1.0);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_DEPTH_TEST);
  glShadeModel(GL_SMOOTH);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glLineWidth(2.0f);
}
}  // namespace

// The steps in their fixed order: the cells draw from the random sequence before
// the cubes do.
bool initializeDemo() {
  DemoContext& context = demoContext();
  context.renew();   // with this pass's GL context current
  context.setStereo(anaglyphMode != 0);
  buildTunnelGrid();
  fillTunnelCells();
  readHeightmap();
  buildCubes();
  loadMesh("data/lentokone.AML", aircraftMeshSet, aircraftList);
  loadMesh("data/teknotunneli.AML", tunnelMeshSet, tunnelList);
  loadMesh("data/rinkeli.AML", ringMeshSet, ringList);
  loadTextureList();
  setInitialGLState();
  context.setLetterbox(4.0f, 3.0f);
  return true;
}
