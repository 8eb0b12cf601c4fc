// Process-wide state of the entry loop.
#include "app/run_state.h"

namespace app {

int32_t keepRunning = 0;
int32_t wantFullscreen = 1;

}  // namespace app
