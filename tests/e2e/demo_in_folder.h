// Starting the real zentrivo in a folder of one's own (a copy of data/ to damage), on
// a screen larger than the demo's mode with 800x600 added, so that a fullscreen run
// changes the screen's size and the desktop's size afterwards shows it was given back.
#pragma once

#include <string>

#include "tests/e2e/demo_driver.h"
#include "tests/e2e/x_display.h"

namespace e2e {

// The desktop's size in these tests; the demo's mode is 800x600.
constexpr int kDesktopWidth = 1024;
constexpr int kDesktopHeight = 768;

// A private Xvfb at the desktop size with an 800x600 mode added.
struct ModeScreen {
  XSession x;
  XDisplay display;
  // Starts both; false with the reason.
  bool start(std::string& why);
  // True when the screen is at the desktop size.
  bool atDesktopSize();
  // Waits up to `seconds` for the screen to be at the desktop size (or, with false,
  // at any other: a mode switched); true when it got there.
  bool waitForDesktopSize(bool desktop, double seconds);
};

// A fresh temporary folder holding a copy of the build folder's data/; empty on failure.
std::string copyOfData();

}  // namespace e2e
