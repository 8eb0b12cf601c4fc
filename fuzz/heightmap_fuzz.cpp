// Feeds arbitrary bytes to the heightmap parser and walks every terrain corner of the
// samples it accepts, so no read may leave the sample buffer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "scenes/landscape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Exactly 8192 bytes on the heap, so that the sanitizer sees any read past them.
  std::vector<uint8_t> samples(scenes::kHeightmapBytes);
  if (scenes::parseHeightmap(data, size, samples.data()).fault != scenes::HeightmapFault::kNone)
    return 0;
  float sum = 0.0f;
  for (int row = 0; row < 2 * scenes::kHeightRepeat + 2; ++row) {
    for (int column = 0; column < scenes::kHeightmapColumns; ++column) {
      for (int corner = 0; corner < 4; ++corner) {
        sum += scenes::terrainCorner(samples.data(), row, column, corner).y;
      }
    }
  }
  return sum > 1.0f ? -1 : 0;   // heights are never above 0
}
