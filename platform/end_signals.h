// The signals that ask a program to end, SIGINT (Ctrl-C in a terminal), SIGTERM (a
// termination request) and SIGHUP (its terminal closed), end the demo as Escape does: the
// loop takes a quit message, the pass tears its window down (the desktop's mode and
// cursor come back), and once every exit handler has run (the mesh sets' release trace
// included) the process ends by that signal, so that a shell sees it (status 130, 143 or
// 129). A box on the screen when the signal comes (the question) is closed, and no
// further box is shown.
//
// Linux: a handler that only notes the signal and wakes a thread of its own, which
// closes an open box and puts a quit event in SDL's queue (SDL is told to leave the
// signals alone). Windows has no such signals; there nothing is caught.
#pragma once

namespace platform {

// From now on the three signals end the run as above. Before the video layer starts.
void catchEndSignals();

// The signal that asked the run to end, or 0.
int endSignal();

}  // namespace platform
