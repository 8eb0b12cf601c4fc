// Start-up's reading of the data files. Each file is first asked whether it can be read
// at all (services/data_file.h); the readers then report what they found, and here a
// fault becomes its message and the end of the run with status 1 (platform::endRun).
// Every message names its file.
//
// The messages, file by file:
//   a file that is not there         "File <path> not found!", then where data/ was
//                                    looked for
//   a file that cannot be read       "File <path> cannot be read: <the system's reason>!"
//   a mesh file the reader refuses   "Error in <path>: <what is wrong>", or, for an
//                                    attribute without a type, "Error! Attrib type[<k>] = -1"
//                                    after that mesh's trace (on standard output while the
//                                    trace is on), then "Error in <path>: ..." on standard error
//   a heightmap short of 8192 bytes  "File data/heightmap.raw is too short: <n> of 8192 bytes"
//   a picture libjpeg refuses, or decodes only in part (a warning such as "Premature end
//   of JPEG file": the rest would be grey)
//                                    "File <path> is damaged: <libjpeg's words>"
//   a picture of another colour space, or too large, or one past the table's 90 slots:
//                                    a sentence naming the file
#pragma once

#include <GL/gl.h>

#include "platform/data_folder.h"

namespace render {
class DemoContext;
}  // namespace render
namespace mesh {
class MeshSet;
}  // namespace mesh

namespace demo {

// The meshes start-up reads.
constexpr const char* kAircraftMeshPath = "data/lentokone.AML";
constexpr const char* kTunnelMeshPath = "data/teknotunneli.AML";
constexpr const char* kRingMeshPath = "data/rinkeli.AML";

// Every file the piece reads: the music, the heightmap, the meshes and the pictures
// (what makes a data/ the piece's, platform/data_folder.h).
platform::PieceFiles pieceFiles();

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
