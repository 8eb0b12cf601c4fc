// Process-wide state of the entry loop, kept across the passes of one run.
#pragma once

#include <cstdint>

namespace app {

extern int32_t keepRunning;      // another pass follows the current one
extern int32_t wantFullscreen;   // fullscreen request for the next window

}  // namespace app
