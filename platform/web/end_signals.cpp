// A page has no signals to catch: closing the tab ends it.
#include "platform/end_signals.h"

namespace platform {

void catchEndSignals() {}

int endSignal() { return 0; }

}  // namespace platform
