// A screen with a second mode and a private copy of the data to run the demo on.
#include "tests/e2e/demo_in_folder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace e2e {

bool ModeScreen::start(std::string& why) {
  // The server has to run before display can connect to it.
  if (!x.start(why, std::to_string(kDesktopWidth) + "x" + std::to_string(kDesktopHeight) + "x24")) {
    return false;
  }
  if (!display.open(x) || !display.addMode(800, 600)) {
    why = "could not add the 800x600 mode to " + x.display();
    return false;
  }
  return true;
}

// A size that cannot be read counts as not the desktop size.
bool ModeScreen::atDesktopSize() {
  int width = 0, height = 0;
  return display.screenSize(width, height) && width == kDesktopWidth && height == kDesktopHeight;
}

bool ModeScreen::waitForDesktopSize(bool desktop, double seconds) {
  // Only the sleeps are counted, so the time the size queries take comes on top of `seconds`.
  for (double waited = 0.0; waited < seconds; waited += 0.1) {
    if (atDesktopSize() == desktop) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // The last sleep is followed by one more look.
  return atDesktopSize() == desktop;
}

std::string copyOfData() {
  namespace fs = std::filesystem;
  // mkdtemp writes the folder's real name over the X's, so this must be a writable array.
  char name[] = "/tmp/ztv-data-XXXXXX";
  if (mkdtemp(name) == nullptr) return "";
  std::error_code error;
  fs::copy(buildFolder() + "/data", std::string(name) + "/data", fs::copy_options::recursive, error);
  return error ? "" : name;
}

}  // namespace e2e
