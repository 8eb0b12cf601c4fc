// Placeholder until start-up lands: the grid and cells exist, nothing fills them.
#include "demo/tunnel_data.h"

GridVertex tunnelGrid[kTunnelRings * kTunnelRingVertices];
float tunnelCells[kTunnelCellRows * kTunnelCellColumns];

void buildTunnelGrid() {}
void fillTunnelCells() {}
