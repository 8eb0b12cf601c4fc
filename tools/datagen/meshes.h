// The demo's three meshes, one mesh each, positions in the mesh's own frame.
//
// teknotunneli: a tunnel segment along y from -0.5 to 0.5 (copies one unit apart
//   join), inner radius 0.8 with ribs reaching in to 0.66, recessed panels and
//   open slots; normals face the axis, where the intro's light sits.
// rinkeli: a ring in the x-y plane around the origin, inner radius 2.1, outer 2.6,
//   in twelve blocks with notches and one marked block; normals outward.
// lentokone: a twin-engined jet, nose towards +z, 1 unit long, wingspan 0.9; its
//   nozzles end at z = -0.489 around x = +-0.04, y = -0.045; normals outward;
//   texture coordinates in the light-map layout of jet_layout.h.
#pragma once

#include "mesh/aml_writer.h"

mesh::AmlMesh makeTunnelSegment();
mesh::AmlMesh makeRing();
mesh::AmlMesh makeJet();
