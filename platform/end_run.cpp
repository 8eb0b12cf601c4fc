// Messages that end the run: written to their stream, then shown by the backend where the
// streams reach no one.
#include "platform/end_run.h"

#include <cstdarg>
#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/standard_streams.h"

namespace platform {

void writeEndingMessage(std::FILE* stream, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  const std::string text = writeMessageList(stream, format, arguments);
  va_end(arguments);
  native::showEndingMessage(text);
}

void endRun(int status, std::FILE* stream, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  const std::string text = writeMessageList(stream, format, arguments);
  va_end(arguments);
  native::showEndingMessage(text);
  std::exit(status);
}

}  // namespace platform
