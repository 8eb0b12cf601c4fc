// The process-wide objects with constructors come into being in a fixed order
// before main runs, and go in the reverse order at exit. Each owning unit tags its
// object with its place here; the linker then orders them across units.
#pragma once

#define ZENTRIVO_INIT_ORDER(place) __attribute__((init_priority(200 + (place))))

namespace services::init_order {
constexpr int kDemoContext = 1;
constexpr int kAircraftMeshSet = 2;
constexpr int kTunnelMeshSet = 3;
constexpr int kRingMeshSet = 4;
}  // namespace services::init_order
