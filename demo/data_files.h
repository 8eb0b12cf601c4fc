// Start-up's reading of the data files. The readers report what they found; here a
// fault becomes its message and the end of the run with status 1 (platform::endRun),
// and a warning of libjpeg its line on standard error, as libjpeg would print it.
//
// The messages, file by file:
//   a file that cannot be opened     "File <path> not found!"
//   a mesh file the reader refuses   "Error in <path>: <what is wrong>", or, for an
//                                    attribute without a type, "Error! Attrib type[<k>] = -1"
//                                    after that mesh's trace, on standard output while
//                                    the trace is on
//   a heightmap short of 8192 bytes  "File data/heightmap.raw is too short: <n> of 8192 bytes"
//   a picture libjpeg refuses        libjpeg's own message
//   a picture of another colour space, or too large, or one past the table's 90 slots:
//                                    a sentence naming the file
#pragma once

#include <GL/gl.h>

namespace render {
class DemoContext;
}  // namespace render
namespace mesh {
class MeshSet;
}  // namespace mesh

namespace demo {

// Reads the mesh file into its set (the stream closes before the list is built) and
// compiles the set into its display list.
void loadMesh(const char* path, mesh::MeshSet& set, GLuint& list);

// Reads data/heightmap.raw into the landscape's samples.
void loadHeightmap();

// Loads one picture into the context's next slot under the name.
void loadPicture(render::DemoContext& context, const char* file, const char* name);

// The fifteen pictures of render/texture_list.h, in their order.
void loadPictures(render::DemoContext& context);

}  // namespace demo
