// Placeholder until the window layer lands.
#include "app/app_window.h"
#include "app/run_state.h"

int32_t keepRunning = 0;
int32_t wantFullscreen = 1;
uint8_t anaglyphMode = 0;

void requestQuit(AppWindow&) { keepRunning = 0; }
void requestFullscreenToggle(AppWindow&) {}
