// Starting the demo under the test display.
#include "tests/e2e/demo_driver.h"

#include <unistd.h>

#include <chrono>
#include <thread>

namespace e2e {

std::string buildFolder() { return ZENTRIVO_BUILD_DIR; }

std::string trackPath() { return buildFolder() + "/data/RKV - Velmora (Ztv Democut).ogg"; }

bool haveDemo(std::string& why) {
  const std::string build = buildFolder();
  if (access((build + "/zentrivo").c_str(), X_OK) != 0) {
    why = "no zentrivo in " + build;
    return false;
  }
  if (access(trackPath().c_str(), R_OK) != 0) {
    why = "no generated data in " + build + "/data (build the datagen target first)";
    return false;
  }
  return true;
}

bool launchDemo(const XSession& x, Launched& demo, const std::string& folder, XWindow& box,
                std::string& why, const Environment& environment) {
  Environment full = {{"SDL_VIDEODRIVER", ""}, {"SDL_AUDIODRIVER", "dummy"}};
  for (const auto& [name, value] : environment) full[name] = value;
  if (!demo.start(x, buildFolder() + "/zentrivo", folder, full)) {
    why = "could not start zentrivo";
    return false;
  }
  if (!waitForWindow(x, kQuestionTitle, 20.0, box)) {
    why = "no question box\n" + demo.err();
    return false;
  }
  return true;
}

bool startAnswered(const XSession& x, Launched& demo, const std::string& folder, bool anaglyph,
                   std::string& why, const Environment& environment) {
  XWindow box;
  if (!launchDemo(x, demo, folder, box, why, environment)) return false;
  if (!pressKey(x, box.id, anaglyph ? "Return" : "Escape")) {
    why = "could not answer the question";
    return false;
  }
  return true;
}

bool startDemo(const XSession& x, Launched& demo, bool anaglyph, XWindow& window, std::string& why,
               const Environment& environment) {
  if (!startAnswered(x, demo, buildFolder(), anaglyph, why, environment)) return false;
  if (!waitForWindow(x, kDemoTitle, 60.0, window)) {
    why = "no demo window\n" + demo.err();
    return false;
  }
  return true;
}

bool waitForNewWindow(const XSession& x, unsigned long old, XWindow& out, double seconds) {
  for (int tries = 0; tries < seconds * 10; ++tries) {
    for (const XWindow& w : namedWindows(x)) {
      if (w.name == kDemoTitle && w.id != old && w.width > 1 && isViewable(x, w.id)) {
        out = w;
        return true;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

bool escapeUntilEnd(const XSession& x, Launched& demo, unsigned long window, int& status,
                    double holdSeconds) {
  for (int tries = 0; tries < 6; ++tries) {
    // A window not shown yet cannot take the focus: that press fails, the next may not.
    if (pressKey(x, window, "Escape", holdSeconds) && demo.waitExit(5.0, status)) return true;
    if (demo.waitExit(1.0, status)) return true;
  }
  return false;
}

}  // namespace e2e
