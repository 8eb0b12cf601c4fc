/*
 * Builds a capture plan for one moment, replays the opening of its first chunk, and sets the
 * manual clock last, so it ends on exactly the seconds asked for.
 */
#include "web/moment.h"

#include "services/music_clock.h"
#include "tools/capture/capture_options.h"
#include "tools/capture/chunk_plan.h"
#include "tools/capture/frame_plan.h"
#include "tools/capture/moment_replay.h"

namespace web {

void replayTo(double seconds) {
  capture::CaptureOptions options;
  options.at = {seconds};
  const capture::FramePlan plan(options);
  const capture::Chunk chunk = capture::planChunks(plan).front();
  capture::replayChunkOpening(plan, chunk, [](int64_t) { return true; });
  services::setManualMusicTime(seconds);
}

}  // namespace web
