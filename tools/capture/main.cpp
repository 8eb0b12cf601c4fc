// zentrivo-capture: the piece rendered offline to PNG frames, a contact sheet or a video.
#include <cstdio>

#include "tools/capture/capture_options.h"
#include "tools/capture/capture_run.h"

int main(int argc, char** argv) {
  capture::CaptureOptions options;
  std::string problem = capture::parseOptions(argc, argv, options);
  if (!problem.empty()) {
    std::fprintf(stderr, "zentrivo-capture: %s\nTry 'zentrivo-capture --help'.\n", problem.c_str());
    return capture::kExitUsage;
  }
  if (options.help) {
    std::fputs(capture::usageText(), stdout);
    return capture::kExitDone;
  }
  return capture::runCapture(options);
}
