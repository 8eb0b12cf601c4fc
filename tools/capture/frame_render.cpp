#include "tools/capture/frame_render.h"

#include <memory>

#include "demo/anaglyph_mode.h"
#include "demo/frame.h"
#include "demo/startup.h"
#include "services/music_clock.h"
#include "tools/capture/headless_gl.h"
#include "tools/capture/interrupts.h"
#include "tools/capture/moment_replay.h"
#include "tools/capture/pixel_reader.h"
#include "tools/capture/png_output.h"
#include "tools/capture/video_output.h"

namespace capture {

namespace {

// Frame buffers in flight between the render thread and the writers.
constexpr int kPoolSize = 8;

// Replayed frame steps between two reports of the replay's progress.
constexpr int64_t kReplayReportSteps = 256;

}  // namespace

RenderOutcome renderChunk(const CaptureOptions& options, const FramePlan& plan, const Chunk& chunk,
                          const ChunkOutputs& outputs, const WrittenReport& report) {
  RenderOutcome outcome;
  HeadlessGL gl;
  if (!gl.open()) {
    outcome.failure = gl.error();
    return outcome;
  }

  // The demo's own start, on the manual clock: no audio device, one frame per step.
  // A data file it cannot read ends the process here, before anything is written.
  demo::anaglyphMode = options.anaglyph ? 1 : 0;
  services::setManualMusicTime(plan.timeOf(0));
  services::startMusic();
  demo::initializeDemo();
  services::playMusic();
  if (outputs.startedUp) outputs.startedUp();

  std::unique_ptr<VideoEncoder> video;
  if (!outputs.videoPart.empty()) {
    video = std::make_unique<VideoEncoder>(outputs.videoPart, options.video, plan.rate(), kFrameWidth,
                                           kFrameHeight, VideoScale{options.videoHeight, options.scaleFilter});
    if (std::string p = video->open(); !p.empty()) {
      outcome.failure = p;
      return outcome;
    }
  }
  FrameWriter ordered;
  if (video || outputs.sheet) {
    ordered = [&](const Frame& frame) -> std::string {
      if (video) {
        if (std::string p = video->write(frame.bgra.data()); !p.empty()) return p;
      }
      if (outputs.sheet) outputs.sheet(frame);
      return "";
    };
  }
  FrameWriter unordered;
  if (!outputs.png.empty()) unordered = pngFrameWriter(outputs.png, outputs.pngFolder);

  FramePipeline pipeline(kFrameWidth, kFrameHeight, kPoolSize, ordered, unordered,
                         outputs.pngThreads);
  PixelReader reader(kFrameWidth, kFrameHeight);

  auto deliver = [&] {
    Frame* frame = pipeline.acquire();
    reader.take(frame->bgra.data());
    frame->index = chunk.first + outcome.delivered;
    frame->time = plan.timeOf(frame->index);
    ++outcome.delivered;
    pipeline.submit(frame);
  };
  // The frames before the chunk: their carried state alone, then the last of them
  // through GL as well, so that the first frame drawn finds the GL state a viewer's
  // run leaves it.
  if (!interruptRequested()) {
    replayChunkOpening(plan, chunk, [&](int64_t step) {
      if (step == 1) gl.swap();
      if (step % kReplayReportSteps == 0) report(0, chunk.replayed - step + 1);
      return !interruptRequested();
    });
  }
  for (int64_t frame = chunk.first; frame < chunk.end && !interruptRequested(); ++frame) {
    services::setManualMusicTime(plan.timeOf(frame));
    demo::drawFrame();
    // Read before the swap: the headless surface is single-buffered.
    reader.start();
    if (reader.full()) deliver();
    gl.swap();
    report(pipeline.written(), chunk.replayed);
    if (!pipeline.failure().empty()) break;
  }
  while (reader.pending() > 0) deliver();
  pipeline.finish();
  report(pipeline.written(), chunk.replayed);
  outcome.failure = pipeline.failure();
  outcome.interrupted = interruptRequested();
  outcome.written.push_back({chunk.first, chunk.first + pipeline.written()});
  if (video) {
    std::string finished = video->finish();
    // An interrupt while the encoder ends stops it: that is no failure of its own.
    outcome.interrupted = interruptRequested();
    if (outcome.failure.empty() && !outcome.interrupted) outcome.failure = finished;
  }
  return outcome;
}

}  // namespace capture
