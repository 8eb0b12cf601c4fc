// openbox on the test display.
#include "tests/e2e/window_manager.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace e2e {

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
      return true;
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
