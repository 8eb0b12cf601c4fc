// Seams for tests: make one step of the window layer fail, fake the display mode switch,
// answer message boxes without showing them, and see which boxes were shown.
#pragma once

#include <string>
#include <vector>

namespace platform::testing {

// The steps of making a window, and the other calls that can be made to fail.
enum class Step {
  None,
  RegisterClass,
  CreateWindow,
  GetDrawable,
  ChoosePixelFormat,
  SetPixelFormat,
  CreateContext,
  MakeCurrent,
};

// From now on, every call of that step fails (Step::None: nothing fails).
void failStep(Step step);

// From now on, changeDisplayMode says yes (true) or asks the display (false).
void acceptModeSwitch(bool accept);

// From now on, boxes are not shown: each returns the answer given (0: show them again).
void answerBoxes(int answer);

// A box that was asked for (shown or answered by the hook).
struct ShownBox {
  std::string title;
  std::string text;
  unsigned flags = 0;
};
// Every box asked for since the process started.
const std::vector<ShownBox>& shownBoxes();

}  // namespace platform::testing
