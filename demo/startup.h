// Start-up, once per pass of the restart loop with the pass's GL context current:
// builds everything the scenes draw from. Always returns true.
#pragma once

struct AppWindow;
struct KeyTable;

bool initializeDemo(AppWindow& window, KeyTable& keys);

// The window record and key table that the last start-up recorded (null before).
AppWindow* demoWindow();
KeyTable* demoKeys();
