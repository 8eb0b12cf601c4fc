// Start-up: everything the scenes draw from, rebuilt at every pass.
#include "demo/startup.h"

#include <GL/gl.h>

#include "demo/anaglyph_mode.h"
#include "demo/data_files.h"
#include "mesh/mesh_list.h"
#include "mesh/mesh_set.h"
#include "render/demo_context.h"
#include "scenes/cube_field.h"
#include "scenes/tunnel_data.h"

namespace demo {

namespace {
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
  render::DemoContext& context = render::demoContext();
  context.renew();   // with this pass's GL context current
  context.setStereo(anaglyphMode != 0);
  scenes::buildTunnelGrid();
  scenes::fillTunnelCells();
  demo::loadHeightmap();
  scenes::buildCubes();
  demo::loadMesh(kAircraftMeshPath, mesh::aircraftMeshSet, mesh::aircraftList);
  demo::loadMesh(kTunnelMeshPath, mesh::tunnelMeshSet, mesh::tunnelList);
  demo::loadMesh(kRingMeshPath, mesh::ringMeshSet, mesh::ringList);
  demo::loadPictures(context);
  setInitialGLState();
  context.setLetterbox(4.0f, 3.0f);
  return true;
}

}  // namespace demo
