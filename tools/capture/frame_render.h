// Renders the frames of one chunk in this process: the demo's own start-up on the
// manual music clock (always at the range's first time, as a single process would),
// the replayed frames drawn with every pixel cut away by an empty scissor box, then
// every frame of the chunk drawn with the demo's drawFrame, read back without
// stalling and handed to the writers off the render thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tools/capture/capture_options.h"
#include "tools/capture/chunk_plan.h"
#include "tools/capture/frame_pipeline.h"
#include "tools/capture/frame_plan.h"

namespace capture {

struct RenderOutcome {
  int64_t delivered = 0;     // frames drawn, read back and written
  std::string failure;       // "" unless something failed
  bool interrupted = false;  // stopped by Ctrl-C or a termination request
};

// The writers of the frames (either may be empty) and how many PNG threads to use.
struct FrameWriters {
  FrameWriter ordered;
  FrameWriter unordered;
  int pngThreads = 1;
};

// Called now and then with the frames written so far.
using WrittenReport = std::function<void(int64_t written)>;

RenderOutcome renderChunk(const CaptureOptions& options, const FramePlan& plan, const Chunk& chunk,
                          FrameWriters writers, const WrittenReport& report);

// Ctrl-C and termination requests stop a capture between frames.
void catchInterrupts();
bool interruptRequested();

}  // namespace capture
