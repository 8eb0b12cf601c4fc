// weston on the test display.
#include "tests/e2e/weston.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

namespace e2e {

// Runs weston as a child process in a private temporary folder that serves as its HOME and its
// runtime folder. start() has to succeed before clientEnvironment() and window() are of use, since
// they hand out the folder and the window it found. The destructor kills the process before it
// deletes the folder.
bool Weston::start(const XSession& x, std::string& why) {
  char name[] = "/tmp/ztv-weston-XXXXXX";
  if (mkdtemp(name) == nullptr) {
    why = "no temporary folder";
    return false;
  }
  folder_ = name;
  chmod(folder_.c_str(), 0700);  // a runtime folder must be the user's own
  if (!compositor_.startProgram("weston",
                                {"--backend=x11-backend.so", "--use-pixman", "--socket=wayland-ztv",
                                 "--width=800", "--height=600", "--idle-time=0"},
                                folder_,
                                {{"DISPLAY", x.display()}, {"XDG_RUNTIME_DIR", folder_},
                                 {"HOME", folder_}, {"WAYLAND_DISPLAY", ""}})) {
    why = "could not start weston";
    return false;
  }
  if (!waitForWindow(x, "Weston Compositor - screen0", 20.0, window_)) {
    int status = 0;
    // A weston that cannot be executed ends its child at once with 127, so an exit here tells that
    // case from a slow start.
    why = (compositor_.waitExit(0.1, status) ? "weston ended (is it installed?)\n"
                                              : "no weston window\n") +
          compositor_.err();
    return false;
  }
  return true;
}

Weston::~Weston() {
  compositor_.kill();
  if (!folder_.empty()) std::filesystem::remove_all(folder_);
}

// startProgram unsets variables given as empty, so the client has no X display to fall back on.
std::map<std::string, std::string> Weston::clientEnvironment() const {
  return {{"XDG_RUNTIME_DIR", folder_}, {"WAYLAND_DISPLAY", "wayland-ztv"},
          {"SDL_VIDEODRIVER", "wayland"}, {"DISPLAY", ""}};
}

}  // namespace e2e
