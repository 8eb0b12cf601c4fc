// Message boxes answered without being shown, and the list of every box asked for: the
// tests' side of the window layer's box seam (platform/test_hooks.h).
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// A box that was asked for.
struct ShownBox {
  std::string title;
  std::string text;
  unsigned flags = 0;
};

// From now on, boxes are recorded and answered with `answer` instead of shown
// (0: shown again).
void answerBoxes(int answer);

// Every box recorded since the process started.
const std::vector<ShownBox>& shownBoxes();

}  // namespace testing_support
