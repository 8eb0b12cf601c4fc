// One frame, drawn by the entry loop whenever no message waits (it swaps after):
//   1. clear, identity, read the music clock once (t, 32-bit);
//   2. eye 1 in the 512 by 512 square, copied into "rtt1"; in anaglyph mode eye 0
//      the same way into "rtt0" (the scene comes from schedule.h); the clear after
//      each copy reaches every channel, which leaves the bytes a clear of the pass's
//      own channels would (the others hold black) and is far cheaper on llvmpipe;
//   3. the targets added onto the letterbox, tinted by the fade;
//   4. after 168 s the group logo, then the credits, with a slight flicker;
//      after 186.1 s the frame reports that the piece is due to end;
//   5. the state for the next frame: texturing on with "particle" bound, additive
//      blending, no depth test, all channels writable, colour (0.23, 1, 1).
// Nothing is allocated.
#pragma once

#include "render/stereo_camera.h"

namespace render {
class DemoContext;
}  // namespace render

namespace demo {

struct ScheduledScene;

// True once the piece is due to end (past 186.1 s): the loop then ends the run, after
// showing this frame.
bool drawFrame();

// The state one frame carries on to the next, without drawing it: the clock read
// once, then the scheduled scene's state step for each eye pass drawFrame would draw
// (the second pass counts: the tunnel draws from the random sequence in both). After
// it the scenes stand where drawFrame would have left them; the GL state is untouched.
void stepFrame();

// One eye pass in place of the schedule's scene calls.
using FramePass = void (*)(const ScheduledScene& scene, render::DemoContext& context,
                           render::Eye eye);

// The same frame with another pass: drawFrame is drawFrameWith the scheduled scene;
// benchmarks measure the frame around a pass that only places the camera.
bool drawFrameWith(FramePass pass);

}  // namespace demo
