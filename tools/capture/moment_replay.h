// The frames a viewer saw before a chunk's first frame, replayed on the manual music clock
// for the state the scenes carry (chunk_plan.h): each step at its own music time with
// the demo's stepFrame, the last one through GL as well with every pixel cut away, so
// that the first frame drawn finds the state and GL state an unbroken run leaves. The
// capture replays each chunk so (frame_render.h), and the browser's page a link to a
// moment (web/moment.h), which is how a link's picture is the capture's.
#pragma once

#include <cstdint>
#include <functional>

#include "tools/capture/chunk_plan.h"
#include "tools/capture/frame_plan.h"

namespace capture {

// Replays the chunk's `replayed` steps, counting down to 1; `after(step)` runs after
// each (the capture swaps after the last and reports progress), and false from it stops
// the replay. The manual clock is left at the last step's time.
void replayChunkOpening(const FramePlan& plan, const Chunk& chunk,
                        const std::function<bool(int64_t step)>& after);

}  // namespace capture
