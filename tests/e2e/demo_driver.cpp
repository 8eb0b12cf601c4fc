// Starting the demo under the test display.
#include "tests/e2e/demo_driver.h"

#include <unistd.h>

namespace e2e {

std::string buildFolder() { return ZENTRIVO_BUILD_DIR; }

bool haveDemo(std::string& why) {
  const std::string build = buildFolder();
  if (access((build + "/zentrivo").c_str(), X_OK) != 0) {
    why = "no zentrivo in " + build;
    return false;
  }
  if (access((build + "/data/RKV - Velmora (Ztv Democut).ogg").c_str(), R_OK) != 0) {
    why = "no generated data in " + build + "/data (build the datagen target first)";
    return false;
  }
  return true;
}

bool startAnswered(const XSession& x, Launched& demo, const std::string& folder, bool anaglyph,
                   std::string& why) {
  if (!demo.start(x, buildFolder() + "/zentrivo", folder,
                  {{"SDL_VIDEODRIVER", ""}, {"SDL_AUDIODRIVER", "dummy"}})) {
    why = "could not start zentrivo";
    return false;
  }
  XWindow box;
  if (!waitForWindow(x, kQuestionTitle, 20.0, box)) {
    why = "no question box\n" + demo.err();
    return false;
  }
  if (!pressKey(x, box.id, anaglyph ? "Return" : "Escape")) {
    why = "could not answer the question";
    return false;
  }
  return true;
}

bool startDemo(const XSession& x, Launched& demo, bool anaglyph, XWindow& window, std::string& why) {
  if (!startAnswered(x, demo, buildFolder(), anaglyph, why)) return false;
  if (!waitForWindow(x, kDemoTitle, 60.0, window)) {
    why = "no demo window\n" + demo.err();
    return false;
  }
  return true;
}

bool escapeUntilEnd(const XSession& x, Launched& demo, unsigned long window, int& status,
                    double holdSeconds) {
  for (int tries = 0; tries < 6; ++tries) {
    if (!pressKey(x, window, "Escape", holdSeconds)) return false;
    if (demo.waitExit(5.0, status)) return true;
  }
  return false;
}

}  // namespace e2e
