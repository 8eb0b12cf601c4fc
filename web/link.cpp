// Reading the page's link.
#include "web/link.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace web {
namespace {

// A number of seconds, 0 or more, and nothing else; false when the text is not one.
bool parseSeconds(const std::string& text, double& seconds) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value) || value < 0.0) {
    return false;
  }
  seconds = value;
  return true;
}

void readPart(const std::string& part, Link& link) {
  if (part == "mono" || part == "anaglyph") {
    link.answered = true;
    link.anaglyph = part == "anaglyph";
  } else if (part == "still") {
    link.still = true;
  } else if (part.rfind("t=", 0) == 0) {
    parseSeconds(part.substr(2), link.time);
  }
}

}  // namespace

Link parseLink(const std::string& fragment) {
  Link link;
  size_t start = 0;
  while (start <= fragment.size()) {
    const size_t end = std::min(fragment.find('&', start), fragment.size());
    readPart(fragment.substr(start, end - start), link);
    start = end + 1;
  }
  return link;
}

}  // namespace web
