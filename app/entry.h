// The entry point and its restart loop.
//
// runDemo asks the anaglyph question once (unless the command line answered it),
// registers the window class and runs passes while keepRunning holds. One pass:
//   createAppWindow -> startMusic -> initializeDemo (and warmUpScenes) -> playMusic
//   -> message loop -> destroyAppWindow
// The message loop takes the demo window's messages first; when none waits and the window
// is visible it runs handleKeys, drawFrame (which reports the end of the piece: the loop
// then asks to quit), the buffer swap and tells the music clock the picture is shown (so
// it can lead by a frame's drawing); minimised it sleeps until the next message while the
// music plays on. A quit message ends the pass: Escape, the close button and the end of
// the schedule clear keepRunning (the run ends); F1 only flips wantFullscreen, and the
// next pass rebuilds everything and plays from the start. A signal that ends the run
// (platform/end_signals.h) comes as a quit, like Escape; none begins a pass after it.
#pragma once

#include "app/command_line.h"

namespace app {

struct AppWindow;

// The calls one pass makes into the demo; tests give their own. The music's check runs
// once per run, after the question, before the first window.
struct PassCalls {
  void (*checkTrack)() = nullptr;   // may be left out
  void (*startMusic)() = nullptr;
  bool (*initializeDemo)() = nullptr;
  void (*playMusic)() = nullptr;
  bool (*drawFrame)() = nullptr;     // true: the piece is due to end
  void (*pictureShown)() = nullptr;  // after each swap; may be left out
};

// The demo's own calls (services/music_clock.h, demo/startup.h with demo/warm_up.h after
// it, demo/frame.h; the track checked up to the piece's end, demo/schedule.h).
PassCalls demoPassCalls();

// Runs the demo as the options ask; the process exit code: 0 after a normal end, 1 when
// there is no display or a window could not be made, -1 when the class cannot be
// registered.
int runDemo(void* instance, const DemoOptions& options = {});

// The same with the given pass calls.
int runDemoWith(void* instance, const PassCalls& calls, const DemoOptions& options = {});

// The run's one window record, with its key table, reused by every pass: the one the
// message loop and its key handling work on.
AppWindow& demoWindow();

// Per frame, before drawing: Escape asks to quit, F1 asks for the toggle, from the
// window's key table. Keys are levels: a held key repeats its request every frame. A key
// pressed since the last call counts too, even when it is already up again; then the
// presses are forgotten.
void handleKeys(AppWindow& window);

}  // namespace app
