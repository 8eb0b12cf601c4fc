// Seams for tests: make one step of the window layer fail, let the display take any mode,
// and hand message boxes to the test instead of showing them. The layer only keeps the
// test's choices; whatever a test records of the boxes lives with the tests.
//
// Only the tests' build of the layer's front has them (the CMake target
// zentrivo_test_front, with test_hooks.cpp): the shipped programs link zentrivo_front, in
// which nothing can be made to fail, and a program that calls these without the tests'
// front does not link.
#pragma once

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
  FullscreenShow,  // the SDL backend's switch when a fullscreen window is shown
};

// From now on, every call of that step fails (Step::None: nothing fails).
void failStep(Step step);

// From now on, setFullscreenMode says yes to any mode (true) or asks the display (false).
void acceptModeSwitch(bool accept);

// Takes a box in place of the screen and returns its answer.
using BoxHandler = int (*)(const char* text, const char* title, unsigned flags);

// From now on, boxes go to the handler instead of the screen (null: shown again).
void handleBoxes(BoxHandler handler);

}  // namespace platform::testing
