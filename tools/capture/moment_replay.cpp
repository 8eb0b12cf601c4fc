#include "tools/capture/moment_replay.h"

#include <GL/gl.h>

#include "demo/frame.h"
#include "services/music_clock.h"

namespace capture {

namespace {

// A frame whose state and GL state matter but whose pixels do not: drawFrame never
// sets the scissor test, so an empty box discards every fragment and nothing else
// changes.
void replayFrameInGL() {
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 0, 0);
  demo::drawFrame();
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace

void replayChunkOpening(const FramePlan& plan, const Chunk& chunk,
                        const std::function<bool(int64_t step)>& after) {
  for (int64_t step = chunk.replayed; step > 0; --step) {
    services::setManualMusicTime(plan.timeBefore(chunk.first, step));
    if (step > 1) {
      demo::stepFrame();
    } else {
      replayFrameInGL();
    }
    if (!after(step)) return;
  }
}

}  // namespace capture
