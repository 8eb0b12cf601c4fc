// Messages that end the run: written to their stream, then shown in a box where the
// streams reach no one.
#include "platform/end_run.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/display.h"
#include "platform/message_box.h"

namespace platform {
namespace {
// Where no one sees the streams, the message in a box titled "Error", once the desktop
// has its mode back and the program's windows are hidden (a fullscreen window, topmost
// in the switched mode, would cover the box).
void showInBox(const std::string& text) {
  if (!native::streamsUnseen() || !detail::boxCanBeShown()) return;
  restoreDesktop();
  native::hideWindows();
  std::string shown = text;
  while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r')) shown.pop_back();
  messageBox(nullptr, shown.c_str(), "Error", kBoxOk | kBoxIconExclamation);
}

void writeAndShow(std::FILE* stream, const char* format, std::va_list arguments) {
  std::va_list measuring;
  va_copy(measuring, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  std::string text(static_cast<size_t>(std::max(length, 0)), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  std::fputs(text.c_str(), stream);
  std::fflush(stream);
  showInBox(text);
}
}  // namespace

void writeEndingMessage(std::FILE* stream, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  writeAndShow(stream, format, arguments);
  va_end(arguments);
}

void endRun(int status, std::FILE* stream, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  writeAndShow(stream, format, arguments);
  va_end(arguments);
  std::exit(status);
}

}  // namespace platform
