// Reading the page's link.
#include "web/link.h"

#include <algorithm>

#include "tools/capture/capture_options.h"

namespace web {
namespace {

void readPart(const std::string& part, Link& link) {
  // If a link holds both words, the later part wins.
  if (part == "mono" || part == "anaglyph") {
    link.answered = true;
    link.anaglyph = part == "anaglyph";
  } else if (part == "still") {
    link.still = true;
  } else if (part.rfind("t=", 0) == 0) {
    capture::parseSeconds(part.substr(2), link.time);
  }
}

}  // namespace

Link parseLink(const std::string& fragment) {
  Link link;
  size_t start = 0;
  while (start <= fragment.size()) {
    // With no further '&', find gives npos, which min cuts to the size: for "mono", end is 4,
    // start becomes 5 and the loop stops.
    const size_t end = std::min(fragment.find('&', start), fragment.size());
    readPart(fragment.substr(start, end - start), link);
    start = end + 1;
  }
  return link;
}

}  // namespace web
