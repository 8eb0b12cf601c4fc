// Where a program of the windows subsystem writes. Started from a console (cmd,
// PowerShell) it attaches to that console before anything is written, so that the trace
// and the messages appear there as a console program's would; a stream already sent to a
// file or a pipe stays there. Started otherwise (Explorer, a shortcut) no one sees its
// streams, so a message that ends the run is also shown in a box (platform/end_run.h).
#include <io.h>

#include <cstdio>
#include <string>

#include "platform/win32/internal.h"

namespace platform {
namespace {
bool consoleAttached = false;

// True when the stream has a file, pipe or console behind it.
bool streamGoesSomewhere(std::FILE* stream) {
  const int descriptor = _fileno(stream);
  if (descriptor < 0) return false;
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr || handle == reinterpret_cast<HANDLE>(-2)) {
    return false;
  }
  return GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Before every other constructor of the program (the mesh sets trace at construction).
// Refused as denied when the process has a console already (Wine gives a program started
// from its cmd the parent's console at once): that console is used the same way.
__attribute__((constructor(150))) void attachToParentConsole() {
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return;
  consoleAttached = true;
  if (!streamGoesSomewhere(stdout)) std::freopen("CONOUT$", "w", stdout);
  if (!streamGoesSomewhere(stderr)) std::freopen("CONOUT$", "w", stderr);
}

BOOL CALLBACK hideWindow(HWND window, LPARAM) {
  ShowWindow(window, SW_HIDE);
  return TRUE;
}
}  // namespace

namespace native {
void showEndingMessage(const std::string& text) {
  if (!consoleAttached) detail::showEndingBox(text, true);
}

void hideWindows() { EnumThreadWindows(GetCurrentThreadId(), hideWindow, 0); }
}  // namespace native

}  // namespace platform
