// The program: reads its command line, works from the folder that holds data/, runs the
// demo and ends with its exit code.
#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/entry.h"
#include "app/program_icon.h"
#include "demo/data_files.h"
#include "mesh/trace.h"
#include "platform/data_folder.h"
#include "platform/end_run.h"
#include "platform/end_signals.h"
#include "platform/standard_streams.h"
#include "platform/window.h"

namespace {

// The process-wide mesh sets write the trace's first lines from their constructors,
// before main. A command line that ends the run before the piece (--help, --version, a
// refused option) prints its text alone: this runs ahead of those constructors (the
// lowest priority number there is) and turns the trace off for it. The C library hands
// such functions the command line on Linux; mingw's keeps it in __argc and __argv.
#ifdef _WIN32
__attribute__((constructor(101))) void chooseTrace() {
  if (app::endsBeforeThePiece(__argc, __argv)) mesh_trace::on = false;
}
#else
__attribute__((constructor(101))) void chooseTrace(int argc, char** argv, char**) {
  if (app::endsBeforeThePiece(argc, argv)) mesh_trace::on = false;
}
#endif

// Before the static objects that write the trace's first lines (the mesh sets), after
// the Windows program has taken its console (priority 150, platform/win32/console.cpp).
__attribute__((constructor(160))) void blockedStandardOutput() { platform::bufferStandardOutput(); }

}  // namespace

int main(int argc, char** argv) {
  app::DemoOptions options;
  const std::string problem = app::parseDemoOptions(argc, argv, options);
  if (!problem.empty()) {
    platform::writeEndingMessage(stderr, "zentrivo: %s\nTry 'zentrivo --help'.\n", problem.c_str());
    return app::kExitUsage;
  }
  if (options.help || options.version) {
    std::fputs(options.help ? app::demoUsageText() : app::demoVersionText(), stdout);
    return 0;
  }
  platform::catchEndSignals();
  platform::setProgramIcon(app::programIcon());
  platform::enterDataFolder(demo::pieceFiles());  // none found: each file says it is missing
  return app::runDemo(platform::programInstance(), options);
}
