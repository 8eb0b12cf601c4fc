// The tunnel's vertex grid and wall cells, rebuilt at every start-up.
#include "scenes/tunnel_data.h"

#include <cmath>

#include "services/random.h"

namespace scenes {

// Every field (0, 0, 0, 1) until the first start-up.
GridVertex tunnelGrid[kTunnelRings * kTunnelRingVertices];
float tunnelCells[kTunnelCellRows * kTunnelCellColumns];

// 33 unit-radius rings 0.1 apart down -z; s runs 0..3 around, t 0..1 along.
void buildTunnelGrid() {
  for (int r = 0; r < kTunnelRings; ++r) {
    const float z = static_cast<float>(-r) * 0.1f;
    for (int d = 0; d < kTunnelRingVertices; ++d) {
      const double theta = (2 * d) * 0.02454369260617026;   // d * pi / 64
      const float c = static_cast<float>(std::cos(theta));
      const float s = static_cast<float>(std::sin(theta));
      GridVertex& vertex = tunnelGrid[r * kTunnelRingVertices + d];
      vertex.position = {c, s, z, 1.0f};
      vertex.texCoord = {static_cast<float>(d * 0.0234375), static_cast<float>(r * 0.03125), 0.0f,
                         1.0f};
      vertex.normal = {c, s, 0.0f, 1.0f};
    }
  }
}

// One random draw per cell in index order; about one cell in ten starts lit.
void fillTunnelCells() {
  for (float& cell : tunnelCells) {
    cell = 0.0f;
    if (services::randUnit() < 0.1) cell = 0.01f;
  }
}

}  // namespace scenes
