// Trace lines: formatted whole, then written in one call.
#include "mesh/trace.h"

#include <cstdarg>
#include <string>

namespace mesh_trace {

void line(std::FILE* out, const char* format, ...) {
  if (out == nullptr) return;
  char text[512];
  std::va_list arguments;
  va_start(arguments, format);
  std::va_list again;
  // The first vsnprintf uses up `arguments`, so a second formatting pass needs this untouched
  // copy.
  va_copy(again, arguments);
  const int length = std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  // The returned length leaves out the terminator: 511 characters fit in text, 512 take the longer
  // buffer.
  if (length >= static_cast<int>(sizeof text)) {
    std::string longer(static_cast<size_t>(length), '\0');
    // The + 1 makes room for the terminator, which lands on the string's own.
    std::vsnprintf(longer.data(), longer.size() + 1, format, again);
    std::fwrite(longer.data(), 1, longer.size(), out);
  } else if (length > 0) {
    std::fwrite(text, 1, static_cast<size_t>(length), out);
  }
  va_end(again);
}

}  // namespace mesh_trace
