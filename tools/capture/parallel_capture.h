// A range, or several --at moments, rendered by several processes at once, each with
// its own renderer and its own start-up: one renderer draws a frame's geometry on one
// thread, so processes side by side keep the machine's cores busy where one cannot, and
// a fresh renderer is what lets each moment replay its own way from the piece's start.
// Each chunk (chunk_plan.h) goes to a process of its own, at most `jobs` at a time (one at a time
// for 1), the dearest first. Every process writes its own frames: PNG files under their numbers in the
// range, an H.264 stream per chunk for the video (joined in order afterwards), the
// contact sheet's frames into memory shared with this process. Only the first chunk's
// process keeps standard output, so the mesh trace appears once.
#pragma once

#include <string>
#include <vector>

#include "tools/capture/capture_options.h"
#include "tools/capture/chunk_plan.h"
#include "tools/capture/contact_sheet.h"
#include "tools/capture/frame_plan.h"
#include "tools/capture/frame_render.h"
#include "tools/capture/progress.h"

namespace capture {

// Jobs when --jobs is not given: one per core, at most 16.
int defaultJobs();

// Renders the chunks; with a video, chunk k writes its picture stream to videoParts[k];
// the sheet (may be null) is offered its frames. Progress shows the frames written
// and the steps replayed. The first renderer starts alone and the others once its
// start-up is done; every renderer dies with this process.
RenderOutcome renderInParallel(const CaptureOptions& options, const FramePlan& plan,
                               const std::vector<Chunk>& chunks, int jobs, ContactSheet* sheet,
                               Progress& progress, const std::vector<std::string>& videoParts);

}  // namespace capture
