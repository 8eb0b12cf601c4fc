// Mesh sets read from AML files: the mesh record, the set that holds the records
// of one file, the reader with its trace, and the three sets the demo draws.
//
// Flow: start-up opens a FileInputStream on each mesh file and calls
// MeshSet::load, which traces every field it reads and scales the normals that
// triangles use to unit length; buildMeshList (mesh_list.h) then compiles the set
// into a display list. A file the reader cannot take comes back as an AmlResult;
// start-up turns it into the run's end (demo/data_files.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "mesh/input_stream.h"
#include "mesh/logged_array.h"

namespace mesh {

constexpr int kMaxAttributes = 16;
// The most meshes one file may hold, like the 16-bit counts within a mesh; keeps a
// wrong count from allocating records without bound.
constexpr int kMaxMeshCount = 65535;
// Attribute types given to attributes 0, 1 and 2, and the words each uses.
constexpr int kTypePosition = 1;   // int32 index into the position table
constexpr int kTypeNormal = 2;     // x, y, z
constexpr int kTypeTexCoord = 6;   // s, t

// The fields of one mesh; owns its three buffers.
class MeshBase {
 public:
  MeshBase();
  virtual ~MeshBase();
  // Copies every field; the buffers are duplicated, so no two records share one.
  MeshBase(const MeshBase& other);
  MeshBase& operator=(const MeshBase& other);

  // Word offset within a vertex of the attribute that has the given type.
  int offsetOfType(int type) const;

  int32_t gvertex_count = 0;
  int32_t vertex_count = 0;
  int32_t face_count = 0;
  int32_t attrib_count = 0;
  int32_t attrib_size[kMaxAttributes];
  int32_t attrib_type[kMaxAttributes];
  float* gvertices = nullptr;   // gvertex_count × x, y, z
  float* vertices = nullptr;    // vertex_count × vsize words (word of the position reference: int32)
  uint16_t* faces = nullptr;    // face_count × 3 vertex indices
  int32_t attrib_of_type[kMaxAttributes];
  int32_t vsize = 0;

 private:
  // Frees the buffers.
  void releaseBuffers();
  // Takes the fields of other, with copies of its buffers.
  void copyFrom(const MeshBase& other);
};

class Mesh : public MeshBase {
 public:
  // Recomputes vsize and fills attrib_of_type from attrib_type. Returns the index
  // of the first declared attribute without a type, or -1 when all have one.
  int resolveAttributes();
};

// Why a file was refused.
enum class AmlFault {
  kNone,
  kEndsEarly,
  kNegativeMeshCount,
  kTooManyMeshes,
  kTooManyAttributes,
  kTooFewAttributes,
  kAttributeTooSmall,
  kUntypedAttribute,
  kFaceIndex,
  kPositionReference,
  kOutOfMemory,
};

struct AmlResult {
  AmlFault fault = AmlFault::kNone;
  int mesh = -1;          // the mesh at fault (-1 for the file as a whole)
  int attribute = -1;     // for kUntypedAttribute: the attribute's index
  std::string message;    // what is wrong, without the file name
};

class MeshSet {
 public:
  // An empty set: count 0 and four fresh records.
  MeshSet();

  // Reads one AML file from the start of stream, replacing the contents, with the
  // trace written to `trace` (nothing when null); stops at the first fault and
  // returns it. Per mesh the checks come where the reading meets them: the attribute
  // count after the header, the attribute sizes after their lines, the end of the
  // file at every table; the untyped attribute after the whole trace, and only then
  // the triangle and position indices, so a file with 4 to 16 attributes always shows
  // its full trace. A refused set is left with count 0.
  AmlResult load(InputStream& stream, FILE* trace);

  int32_t count = 0;
  LoggedArray<Mesh> meshes;
};

// The demo's three sets, built before main in this order, destroyed in reverse.
extern MeshSet aircraftMeshSet;   // "data/lentokone.AML"
extern MeshSet tunnelMeshSet;     // "data/teknotunneli.AML"
extern MeshSet ringMeshSet;       // "data/rinkeli.AML"

}  // namespace mesh
