// A message box: the test's handler when a test gave one (test builds only), else the
// backend's box, the trace written so far going out first; none once a signal ends the run.
// And the box of a message that ends the run, for the backends that show one.
#include "platform/message_box.h"

#include <string>

#include "platform/backend.h"
#include "platform/display.h"
#include "platform/end_signals.h"
#include "platform/standard_streams.h"

namespace platform {

void detail::showEndingBox(const std::string& text, bool shown) {
  if constexpr (detail::kTestHooks) {
    if (boxHandler() != nullptr) shown = true;
  }
  if (!shown) return;
  restoreDesktop();
  native::hideWindows();
  std::string line = text;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  messageBox(nullptr, line.c_str(), "Error", kBoxOk | kBoxIconExclamation);
}

int messageBox(Window* owner, const char* text, const char* title, unsigned flags) {
  flushStandardOutput();  // the program waits here, and may be ended here
  if constexpr (detail::kTestHooks) {
    if (testing::BoxHandler handler = detail::boxHandler()) return handler(text, title, flags);
  }
  // A run that a signal ends shows no more boxes: the answer is the one a closed box gives.
  if (endSignal() != 0) return (flags & 0xF) == kBoxYesNo ? kAnswerYes : kAnswerOk;
  return native::showMessageBox(owner, text, title, flags);
}

}  // namespace platform
