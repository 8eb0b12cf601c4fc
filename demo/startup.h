// Start-up, once per pass of the restart loop with the pass's GL context current
// and the music open but not playing. In order:
//   1. record the window and key table (recordDemoWindow);
//   2. a new DemoContext assigned to the process-wide one (fresh render targets,
//      no textures), then the anaglyph answer;
//   3. the tunnel grid, then the tunnel cells (random draws), the heightmap, the
//      cube field (random draws);
//   4. the three meshes read and compiled into display lists;
//   5. the fifteen textures, the initial GL state and the 4:3 letterbox.
// A missing or broken data file ends the process inside its reader.
#pragma once

struct AppWindow;
struct KeyTable;

// Builds everything the scenes draw from. Always returns true.
bool initializeDemo(AppWindow& window, KeyTable& keys);

// Step 1 alone: where the key handling and the frame's quit request find the
// window record and the key table.
void recordDemoWindow(AppWindow& window, KeyTable& keys);

// The window record and key table that the last start-up recorded (null before): the
// one way key handling and the frame reach them.
AppWindow* demoWindow();
KeyTable* demoKeys();
