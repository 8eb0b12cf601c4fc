// One capture from options to files: checks what it needs (data/, ffmpeg, output
// places), starts the demo headless on the manual music clock with the demo's own
// start-up, then for every planned frame sets the clock, draws the frame with the
// demo's drawFrame, reads it back and hands it to the writers off the render thread.
#pragma once

#include "tools/capture/capture_options.h"

namespace capture {

// Exit statuses of the tool.
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;   // missing data, ffmpeg or a write that failed
constexpr int kExitUsage = 2;    // bad options

// Runs the capture; returns the exit status. Messages go to standard error.
int runCapture(const CaptureOptions& options);

}  // namespace capture
