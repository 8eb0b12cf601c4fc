// Messages that end the run: written to their stream, then shown by the backend where the
// streams reach no one.
#include "platform/end_run.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <string>

#include "platform/backend.h"

namespace platform {
namespace {
void writeAndShow(std::FILE* stream, const char* format, std::va_list arguments) {
  std::va_list measuring;
  va_copy(measuring, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  std::string text(static_cast<size_t>(std::max(length, 0)), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  std::fputs(text.c_str(), stream);
  std::fflush(stream);
  native::showEndingMessage(text);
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
