// The program: works from the folder that holds data/, runs the demo and ends with its
// exit code.
#include "app/entry.h"
#include "app/program_icon.h"
#include "platform/data_folder.h"
#include "platform/standard_streams.h"
#include "platform/window.h"

namespace {
// Before the static objects that write the trace's first lines (the mesh sets), after
// the Windows program has taken its console (priority 150, platform/win32/console.cpp).
__attribute__((constructor(160))) void blockedStandardOutput() { platform::bufferStandardOutput(); }
}  // namespace

int main() {
  platform::setProgramIcon(app::programIcon());
  platform::enterDataFolder();  // none found: each file says it is missing, as ever
  return app::runDemo(platform::programInstance());
}
