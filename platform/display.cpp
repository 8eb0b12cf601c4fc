// The display's front, the same on every system: whether a mode of ours is in force, a
// test's display that takes any mode, and giving the desktop back at exit. The switch
// itself and the cursor are the backend's (backend.h, native::).
#include "platform/display.h"

#include "platform/backend.h"

namespace platform {
namespace {
bool modeSwitched = false;

// A display of a test's that takes any mode (test builds only).
bool acceptedByTest() {
  if constexpr (detail::kTestHooks) {
    return detail::anyModeAccepted();
  } else {
    return false;
  }
}
}  // namespace

namespace detail {
void forgetDisplayMode() { modeSwitched = false; }
}  // namespace detail

bool setFullscreenMode(int width, int height, int bitsPerPixel) {
  // Refused, the display stays as it was, and so does a mode of ours already in force.
  const bool taken = native::switchDisplayMode(width, height, bitsPerPixel, acceptedByTest());
  if (taken) modeSwitched = true;
  return taken;
}

void restoreDisplayMode() {
  native::restoreDisplayMode(acceptedByTest());
  modeSwitched = false;
}

bool displayModeSwitched() { return modeSwitched; }

void restoreDesktop() {
  if (modeSwitched) restoreDisplayMode();
  native::restoreCursor();
}

}  // namespace platform
