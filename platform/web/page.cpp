// The page's link, the still and the end of the run (page.h).
#include "platform/web/page.h"

#include <cstdlib>

#include "platform/web/internal.h"
#include "platform/web/page_calls.h"

namespace platform::web {

std::string linkFragment() {
  char* text = zentrivo_page_link();
  std::string fragment = text != nullptr ? text : "";
  std::free(text);
  if (!fragment.empty() && fragment.front() == '#') fragment.erase(0, 1);
  return fragment;
}

void holdStill() {
  detail::holdStill();
  zentrivo_page_hold_still();
}

void runEnded(int status) { zentrivo_page_run_ended(status); }

}  // namespace platform::web
