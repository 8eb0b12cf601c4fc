// Start-up, once per pass of the restart loop with the pass's GL context current
// and the music open but not playing. In order:
//   1. the process-wide DemoContext renewed (new render targets, no textures), then
//      the anaglyph answer;
//   2. the tunnel grid, then the tunnel cells (random draws), the heightmap, the
//      cube field (random draws);
//   3. the three meshes read and compiled into display lists;
//   4. the fifteen textures, the initial GL state and the 4:3 letterbox.
// A missing or broken data file ends the run with its message (demo/data_files.h).
#pragma once

namespace demo {

// Builds everything the scenes draw from. Always returns true.
bool initializeDemo();

}  // namespace demo
