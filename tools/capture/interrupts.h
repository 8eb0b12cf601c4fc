// Ctrl-C, a termination request and a closed terminal (SIGINT, SIGTERM, SIGHUP) stop a
// capture between frames, in every process of it. The capture then removes what it
// had not finished and ends as the signal would have ended it, so that a shell sees
// the interrupt (status 130 for Ctrl-C, 143 and 129 for the others).
#pragma once

namespace capture {

void catchInterrupts();
bool interruptRequested();

// Removes the temporaries, then ends the process by the signal that stopped it.
[[noreturn]] void endByInterrupt();

}  // namespace capture
