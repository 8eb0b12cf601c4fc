// The message queue: the thread's own Win32 queue, without key translation.
#include "platform/messages.h"

#include "platform/win32/internal.h"

namespace platform {

// Only queues the message: the window's procedure runs later, when the message is dispatched.
bool postMessage(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return PostMessageA(detail::hwnd(window), message, wParam, lParam) != 0;
}

bool peekMessage(Message& out, Window* window, bool remove) {
  MSG msg;
  // A null window matches all of the thread's messages, and the two zeros set no range of message
  // numbers; when nothing matches, out stays untouched.
  if (!PeekMessageA(&msg, detail::hwnd(window), 0, 0, remove ? PM_REMOVE : PM_NOREMOVE)) {
    return false;
  }
  out = {detail::handle(msg.hwnd), msg.message, msg.wParam, msg.lParam};
  return true;
}

intptr_t dispatchMessage(const Message& message) {
  MSG msg{};
  msg.hwnd = detail::hwnd(message.window);
  msg.message = message.message;
  msg.wParam = message.wParam;
  msg.lParam = message.lParam;
  // Message carries no time, so this is the time of the last message the thread retrieved.
  msg.time = static_cast<DWORD>(GetMessageTime());
  // Reaches the registered procedure through the class procedure in window.cpp.
  return DispatchMessageA(&msg);
}

void waitMessage() { WaitMessage(); }

intptr_t defaultProcedure(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return DefWindowProcA(detail::hwnd(window), message, wParam, lParam);
}

}  // namespace platform
