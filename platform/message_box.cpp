// A message box: the test's handler when a test gave one (test builds only), else the
// backend's box; the trace written so far goes out first.
#include "platform/message_box.h"

#include "platform/backend.h"
#include "platform/standard_streams.h"

namespace platform {

int messageBox(Window* owner, const char* text, const char* title, unsigned flags) {
  flushStandardOutput();  // the program waits here, and may be ended here
  if constexpr (detail::kTestHooks) {
    if (testing::BoxHandler handler = detail::boxHandler()) return handler(text, title, flags);
  }
  return native::showMessageBox(owner, text, title, flags);
}

}  // namespace platform
