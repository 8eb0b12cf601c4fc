// The demo's three mesh sets, in their fixed places of the construction order.
#include "mesh/mesh_set.h"
#include "services/init_order.h"

namespace mesh {

MeshSet aircraftMeshSet ZENTRIVO_INIT_ORDER(services::init_order::kAircraftMeshSet);
MeshSet tunnelMeshSet ZENTRIVO_INIT_ORDER(services::init_order::kTunnelMeshSet);
MeshSet ringMeshSet ZENTRIVO_INIT_ORDER(services::init_order::kRingMeshSet);

}  // namespace mesh
