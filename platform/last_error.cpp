// The text of the window layer's last failure.
#include <string>

#include "platform/backend.h"
#include "platform/window.h"

namespace platform {
namespace {
std::string errorText;
}

namespace detail {
void setError(const std::string& text) { errorText = text; }
}  // namespace detail

const char* lastError() { return errorText.c_str(); }

}  // namespace platform
