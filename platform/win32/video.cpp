// Starting the layer, the program instance, the tick count and the system's error texts.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/display.h"
#include "platform/win32/internal.h"

namespace platform {

namespace detail {
void setSystemError(const char* call) {
  const DWORD code = GetLastError();
  char text[256] = "";
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                 text, sizeof text, nullptr);
  std::string reason = std::string(call) + " failed (" + std::to_string(code) + ")";
  if (text[0] != '\0') reason += std::string(": ") + text;
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
  setError(reason);
}
}  // namespace detail

// The desktop is always there on Windows: only the exit hook is installed.
bool startVideo() {
  static const bool started = [] {
    std::atexit(restoreDesktop);
    return true;
  }();
  return started;
}

void* programInstance() { return GetModuleHandleA(nullptr); }

uint32_t tickCount() { return GetTickCount(); }

}  // namespace platform
