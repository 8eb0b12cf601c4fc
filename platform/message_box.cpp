// A message box: the test's handler when a test gave one (test builds only), else the
// backend's box; none once a signal ends the run.
#include "platform/message_box.h"

#include "platform/backend.h"
#include "platform/end_signals.h"

namespace platform {

bool detail::boxCanBeShown() {
  if constexpr (detail::kTestHooks) {
    if (boxHandler() != nullptr) return true;
  }
  return native::boxesCanBeShown();
}

int messageBox(Window* owner, const char* text, const char* title, unsigned flags) {
  if constexpr (detail::kTestHooks) {
    if (testing::BoxHandler handler = detail::boxHandler()) return handler(text, title, flags);
  }
  // A run that a signal ends shows no more boxes: the answer is the one a closed box gives.
  if (endSignal() != 0) return (flags & 0xF) == kBoxYesNo ? kAnswerYes : kAnswerOk;
  return native::showMessageBox(owner, text, title, flags);
}

}  // namespace platform
