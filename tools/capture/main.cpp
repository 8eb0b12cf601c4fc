// zentrivo-capture: the piece rendered offline to PNG frames, a contact sheet or a video.
#include <cstdio>

#include "mesh/trace.h"
#include "tools/capture/capture_options.h"
#include "tools/capture/capture_run.h"

namespace {

// The demo's mesh trace comes from the process-wide mesh sets' constructors, before
// main, and from every start-up. The capture writes it only when asked: this runs
// ahead of those constructors (the lowest priority number there is; theirs start at
// 201) and turns the trace off unless --trace is on the command line. The C library
// hands the command line to such functions as it does to main.
__attribute__((constructor(101))) void chooseTrace(int argc, char** argv, char**) {
  mesh_trace::on = capture::asksForTrace(argc, argv);
}

}  // namespace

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
  if (options.version) {
    std::fputs(capture::versionText(), stdout);
    return capture::kExitDone;
  }
  return capture::runCapture(options);
}
