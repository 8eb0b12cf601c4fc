// Message boxes: MessageBoxA with the caller's flags, whose answers are ours.
#include "platform/message_box.h"

#include "platform/win32/internal.h"

namespace platform::native {

int showMessageBox(Window* owner, const char* text, const char* title, unsigned flags) {
  return MessageBoxA(detail::hwnd(owner), text, title, flags);
}

}  // namespace platform::native
