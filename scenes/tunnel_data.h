// The tunnel's vertex grid and its wall cells: built and filled at every start-up,
// drawn and advanced by the tunnel scene.
#pragma once

#include "render/vec4.h"

namespace scenes {

struct GridVertex {
  render::Vec4 position;
  render::Vec4 texCoord;
  render::Vec4 normal;
};

constexpr int kTunnelRings = 33;          // ring r at depth -0.1 r
constexpr int kTunnelRingVertices = 129;  // vertex 128 closes the ring
constexpr int kTunnelCellRows = 32;
constexpr int kTunnelCellColumns = 128;

// Vertex d of ring r is element r * 129 + d.
extern GridVertex tunnelGrid[kTunnelRings * kTunnelRingVertices];

// Row-major, index row * 128 + column: 0 dark, above 0 the age of a lit cell.
extern float tunnelCells[kTunnelCellRows * kTunnelCellColumns];

// Start-up steps: the grid, then the cells (one random draw per cell).
void buildTunnelGrid();
void fillTunnelCells();

}  // namespace scenes
