// Immediate-mode drawing of mesh sets and their compilation into display lists.
#include "mesh/mesh_list.h"

#include <cstring>

namespace mesh {

GLuint aircraftList = 0;
GLuint tunnelList = 0;
GLuint ringList = 0;

// White, then each mesh's triangles corner by corner.
void drawMeshSet(const MeshSet& set) {
  glColor3f(1.0f, 1.0f, 1.0f);
  if (set.count < 1) return;
  for (int m = 0; m < set.count; ++m) {
    const Mesh& mesh = set.meshes[m];
    glBegin(GL_TRIANGLES);
    for (int f = 0; f < mesh.face_count; ++f) {
      for (int c = 0; c < 3; ++c) {
        const float* vertex = mesh.vertices + mesh.faces[3 * f + c] * mesh.vsize;
        glTexCoord2fv(vertex + mesh.offsetOfType(kTypeTexCoord));
        glNormal3fv(vertex + mesh.offsetOfType(kTypeNormal));
        int32_t p;
        std::memcpy(&p, vertex + mesh.offsetOfType(kTypePosition), sizeof p);
        glVertex3fv(mesh.gvertices + 3 * p);
      }
    }
    glEnd();
  }
}

// A new list holding what drawMeshSet draws.
void buildMeshList(const MeshSet& set, GLuint& list) {
  list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  drawMeshSet(set);
  glEndList();
}

}  // namespace mesh
