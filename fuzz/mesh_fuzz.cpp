// Fuzzes the AML reader over in-memory files. A file it accepts must be safe to
// draw: every triangle corner names a vertex and every vertex a position.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "mesh/memory_input_stream.h"
#include "mesh/mesh_set.h"

namespace {

// A memory stream that hides its size, so the reader meets the end only by reading.
class UnsizedStream : public mesh::MemoryInputStream {
 public:
  using mesh::MemoryInputStream::MemoryInputStream;
  int64_t bytesLeft() override { return -1; }
};

// Traps unless every index of every mesh of an accepted set is inside its table.
void checkDrawable(const mesh::MeshSet& set) {
  for (int m = 0; m < set.count; ++m) {
    const mesh::Mesh& mesh = set.meshes[m];
    int positionOffset = mesh.offsetOfType(mesh::kTypePosition);
    for (int c = 0; c < mesh.face_count * 3; ++c) {
      int v = mesh.faces[c];
      if (v >= mesh.vertex_count) __builtin_trap();
      int32_t p;
      __builtin_memcpy(&p, mesh.vertices + v * mesh.vsize + positionOffset, sizeof p);
      if (p < 0 || p >= mesh.gvertex_count) __builtin_trap();
    }
  }
}

// Reads the bytes with the full trace (to wherever standard output goes).
void readOnce(mesh::InputStream& stream) {
  mesh::MeshSet set;
  mesh::AmlResult result = set.load(stream, stdout);
  if (result.fault == mesh::AmlFault::kNone) checkDrawable(set);
}

}  // namespace

// The trace and the arrays' lines would flood the fuzzer's output: send them away.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

// One input, read over a stream that knows its size and over one that does not.
// Without a size the reader takes up to 65535 mesh records before it meets the
// end; building that many is slow and teaches nothing new, so the second read is
// left to inputs with small mesh counts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mesh::MemoryInputStream sized(data, size, "fuzz.AML");
  readOnce(sized);
  if (size >= 4 && (data[2] != 0 || data[3] != 0 || data[1] != 0 || data[0] > 64)) return 0;
  UnsizedStream unsized(data, size, "fuzz.AML");
  readOnce(unsized);
  return 0;
}
