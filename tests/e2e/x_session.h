// Drives the real program under a private X server: start Xvfb on a free display,
// launch a program there, find its windows, press keys, take screenshots, wait for it
// to end. Every end-to-end test builds on these.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/launched.h"

namespace e2e {

// A private Xvfb; the display number is the server's own choice (-displayfd).
class XSession {
 public:
  XSession() = default;
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // Starts the server with one screen of that size; false with the reason in why.
  bool start(std::string& why, const std::string& screen = "800x600x24");
  // ":N", the value for DISPLAY.
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// A top-level window as xwininfo reports it.
struct XWindow {
  unsigned long id = 0;
  std::string name;
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
};

// The top-level windows of the display.
std::vector<XWindow> topWindows(const XSession& x);

// Every named window of the display, also those a window manager holds in its frames
// (positions on the screen).
std::vector<XWindow> namedWindows(const XSession& x);

// Whether the window and all its parents are mapped: only such a window takes the focus.
bool isViewable(const XSession& x, unsigned long window);

// Waits up to `seconds` for a shown window of that exact name (framed or not).
bool waitForWindow(const XSession& x, const std::string& name, double seconds, XWindow& out);

// Focuses the window and presses the key there, held for `holdSeconds` (xdotool names:
// Return, Escape, F1).
bool pressKey(const XSession& x, unsigned long window, const std::string& key,
              double holdSeconds = 0.25);

// Asks the window manager to make the window the active one, as Alt+Tab or a click on
// its taskbar button would (restoring it when minimised); true once it is.
bool activateWindow(const XSession& x, unsigned long window);

// Polls until the condition holds or `seconds` have passed; its last value.
bool within(double seconds, const std::function<bool()>& condition);

// Taps the key wherever the keyboard focus is, as briefly as xdotool's own press and
// release (no window is focused first: the desktop must have given the focus).
bool tapKey(const XSession& x, const std::string& key);

// Writes the whole screen to a PNG file (ffmpeg's x11grab).
bool screenshot(const XSession& x, const std::string& pngPath, const std::string& size = "800x600");

// Runs a shell command on the display; its standard output.
std::string runOnDisplay(const XSession& x, const std::string& command);

// A program started on the display (or with none), with its output kept in files.
class Launched : public testing_support::Launched {
 public:
  // Starts program with its arguments in folder, with DISPLAY set and the environment
  // changes given (an empty value unsets the variable).
  bool start(const XSession& x, const std::string& program, const std::string& folder,
             const std::map<std::string, std::string>& environment = {},
             const std::vector<std::string>& arguments = {});
};

}  // namespace e2e
