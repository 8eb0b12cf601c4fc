// Renders the frames of one chunk in this process: the demo's own start-up on the
// manual music clock (always at the range's first time, as a single process would),
// the frames before it replayed for the state they carry (stepFrame; the last one also
// through GL with every pixel cut away by an empty scissor box), then
// every frame of the chunk drawn with the demo's drawFrame, read back without
// stalling and handed to the writers (encoder, PNG files, sheet) off the render thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/capture/capture_options.h"
#include "tools/capture/chunk_plan.h"
#include "tools/capture/frame_pipeline.h"
#include "tools/capture/frame_plan.h"

namespace capture {

struct RenderOutcome {
  int64_t delivered = 0;     // frames drawn, read back and written
  std::string failure;       // "" unless something failed
  bool failureSaid = false;  // a failure said already (a renderer's start-up said why)
  bool interrupted = false;  // stopped by Ctrl-C or a termination request
  // Frames written whole, as runs [first, end) in frame order (a chunk's are one run).
  std::vector<std::pair<int64_t, int64_t>> written;
};

// Where a chunk's frames go; every part may be left out.
struct ChunkOutputs {
  std::string videoPart;                      // this chunk's H.264 stream
  std::string png;                            // a PNG file, or a folder with pngFolder
  bool pngFolder = false;
  int pngThreads = 1;
  std::function<void(const Frame&)> sheet;    // offered every frame, in order
  std::function<void()> startedUp;            // called once the demo's start-up is done
};

// Called now and then with the frames written and the frame steps replayed so far.
using WrittenReport = std::function<void(int64_t written, int64_t replayed)>;

RenderOutcome renderChunk(const CaptureOptions& options, const FramePlan& plan, const Chunk& chunk,
                          const ChunkOutputs& outputs, const WrittenReport& report);

}  // namespace capture
