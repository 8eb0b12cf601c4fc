// Standard output in blocks, messages in one piece each.
#include "platform/standard_streams.h"

#include <algorithm>

#include "platform/backend.h"

namespace platform {

void bufferStandardOutput() {
  static char block[64 * 1024];  // never freed: the exit's own flush still writes from it
  std::setvbuf(stdout, block, _IOFBF, sizeof block);
  native::startStandardOutput();
}

void flushStandardOutput() { std::fflush(stdout); }

std::string writeMessageList(std::FILE* stream, const char* format, std::va_list arguments) {
  std::va_list measuring;
  va_copy(measuring, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  std::string text(static_cast<size_t>(std::max(length, 0)), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  if (stream != stdout) flushStandardOutput();
  // One call: an unbuffered stream takes it in one write, and a buffered one goes out now.
  std::fputs(text.c_str(), stream);
  std::fflush(stream);
  return text;
}

void writeMessage(std::FILE* stream, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  writeMessageList(stream, format, arguments);
  va_end(arguments);
}

}  // namespace platform
