// A direct Xlib connection to the test display, for what xdotool cannot do: give the
// screen a second mode (so a fullscreen switch changes the screen's size and leaving it
// switched is visible after the program ends), read the screen's size, ask a window to
// close as a window manager would, and minimise or restore it.
#pragma once

#include <string>

#include "tests/e2e/x_session.h"

typedef struct _XDisplay Display;

namespace e2e {

class XDisplay {
 public:
  XDisplay() = default;
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  // Opens a connection; it stays open (and so do the modes it added) until destroyed.
  bool open(const XSession& x);
  // Adds a width by height mode to the screen's one output; the screen keeps its size.
  bool addMode(int width, int height);
  // The screen's current size.
  bool screenSize(int& width, int& height);
  // Sends WM_DELETE_WINDOW, the close request of a window manager.
  bool requestClose(unsigned long window);
  // Minimises the window (the ICCCM iconify request).
  bool minimise(unsigned long window);
  // Maps the window again: restored from minimised.
  bool restore(unsigned long window);

 private:
  Display* display_ = nullptr;
};

}  // namespace e2e
