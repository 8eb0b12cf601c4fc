// Recording message boxes through the window layer's seam.
#include "tests/support/box_recorder.h"

#include "platform/test_hooks.h"

namespace testing_support {
namespace {
int givenAnswer = 0;
std::vector<ShownBox> recorded;

// Takes the box in place of the screen.
int recordBox(const char* text, const char* title, unsigned flags) {
  recorded.push_back({title, text, flags});
  return givenAnswer;
}
}  // namespace

void answerBoxes(int answer) {
  givenAnswer = answer;
  platform::testing::handleBoxes(answer != 0 ? recordBox : nullptr);
}

const std::vector<ShownBox>& shownBoxes() { return recorded; }

}  // namespace testing_support
