// A message box: the test's handler when a test gave one (test builds only), else the
// backend's box.
#include "platform/message_box.h"

#include "platform/backend.h"

namespace platform {

int messageBox(Window* owner, const char* text, const char* title, unsigned flags) {
  if constexpr (detail::kTestHooks) {
    if (testing::BoxHandler handler = detail::boxHandler()) return handler(text, title, flags);
  }
  return native::showMessageBox(owner, text, title, flags);
}

}  // namespace platform
