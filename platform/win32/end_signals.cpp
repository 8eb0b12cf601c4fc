// Windows has no SIGINT, SIGTERM or SIGHUP to catch: Ctrl-C in the console it was started from
// ends the program as Windows ends any program attached to a console.
#include "platform/end_signals.h"

namespace platform {

void catchEndSignals() {}

int endSignal() { return 0; }

}  // namespace platform
