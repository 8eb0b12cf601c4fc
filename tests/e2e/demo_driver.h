// The steps every end-to-end test of the demo begins with: find the program and its
// generated data in the build folder, start it on a private display, answer the question
// and wait for the demo window.
#pragma once

#include <string>

#include "tests/e2e/x_session.h"

namespace e2e {

constexpr const char* kDemoTitle = "Zentrivo - OpenGL tavrelo";
constexpr const char* kQuestionTitle = "Anaglyphic Mode";

// The build folder the tests were built in (the program runs there).
std::string buildFolder();

// True when zentrivo and its data/ are in the build folder; otherwise why not.
bool haveDemo(std::string& why);

// Starts zentrivo in folder and answers the question (Return: Yes, Escape: No).
bool startAnswered(const XSession& x, Launched& demo, const std::string& folder, bool anaglyph,
                   std::string& why);

// Starts zentrivo (dummy audio, real X), answers Yes (anaglyph) or No, and waits for
// its window; false with the reason and the program's standard error.
bool startDemo(const XSession& x, Launched& demo, bool anaglyph, XWindow& window, std::string& why);

// Presses Escape until the program ends, with its exit status. A press during a pass's
// start-up, or shorter than a frame of a loaded machine, goes unseen: keys are read as
// levels once a frame.
bool escapeUntilEnd(const XSession& x, Launched& demo, unsigned long window, int& status,
                    double holdSeconds = 0.25);

}  // namespace e2e
