// openbox on the test display.
#include "tests/e2e/window_manager.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace e2e {
namespace {
// Whether a fresh window of ours is shown within `seconds`.
bool showsAProbe(Display* display, double seconds) {
  const Window probe =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
  XMapWindow(display, probe);
  XFlush(display);
  bool shown = false;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!shown && std::chrono::steady_clock::now() < deadline) {
    XWindowAttributes attributes{};
    shown = XGetWindowAttributes(display, probe, &attributes) != 0 &&
            attributes.map_state == IsViewable;
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  XDestroyWindow(display, probe);
  XFlush(display);
  return shown;
}

// openbox announces itself on the root window early in its start-up, and a window asked
// for before it is done can stay unshown for good; it is ready once it shows one. Each
// probe is a new window, since an early one may be the one it never shows.
bool showsWindows(const XSession& x, int& probes) {
  Display* display = XOpenDisplay(x.display().c_str());
  if (display == nullptr) return false;
  bool shown = false;
  for (probes = 0; probes < 30 && !shown;) {
    ++probes;
    shown = showsAProbe(display, 1.0);
  }
  XCloseDisplay(display);
  return shown;
}
}  // namespace

bool WindowManager::start(const XSession& x, std::string& why) {
  char name[] = "/tmp/ztv-wm-XXXXXX";
  if (mkdtemp(name) == nullptr) {
    why = "no temporary folder";
    return false;
  }
  home_ = name;
  if (!manager_.startProgram("openbox", {"--sm-disable"}, home_,
                             {{"DISPLAY", x.display()}, {"HOME", home_},
                              {"XDG_CONFIG_HOME", home_}, {"XDG_CACHE_HOME", home_}})) {
    why = "could not start openbox";
    return false;
  }
  // A manager announces itself on the root window once it has taken the screen.
  for (int tries = 0; tries < 150; ++tries) {
    if (runOnDisplay(x, "xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") !=
        std::string::npos) {
      int probes = 0;
      if (showsWindows(x, probes)) return true;
      why = "openbox took the screen but showed none of " + std::to_string(probes) +
            " windows of ours\n" + manager_.err();
      return false;
    }
    int status = 0;
    if (manager_.waitExit(0.1, status)) {
      why = "openbox ended with " + std::to_string(status) + " (is it installed?)\n" +
            manager_.err();
      return false;
    }
  }
  why = "openbox did not take the screen\n" + manager_.err();
  return false;
}

WindowManager::~WindowManager() {
  manager_.kill();
  if (!home_.empty()) std::filesystem::remove_all(home_);
}

}  // namespace e2e
