// Process-wide state of the entry loop.
#include "app/run_state.h"

int32_t keepRunning = 0;
int32_t wantFullscreen = 1;
