// The steps every end-to-end test of the demo begins with: find the program and its
// generated data in the build folder, start it on a private display, answer the question
// and wait for the demo window.
#pragma once

#include <map>
#include <string>

#include "tests/e2e/x_session.h"

namespace e2e {

constexpr const char* kDemoTitle = "Zentrivo - OpenGL tavrelo";
constexpr const char* kQuestionTitle = "Anaglyphic Mode";

// The build folder the tests were built in (the program runs there).
std::string buildFolder();

// The generated track in the build folder's data/.
std::string trackPath();

// True when zentrivo and its data/ are in the build folder; otherwise why not.
bool haveDemo(std::string& why);

// Environment changes for the demo (an empty value unsets): by default it plays to SDL's
// dummy audio device on the real X display.
using Environment = std::map<std::string, std::string>;

// Starts zentrivo in folder and waits for its question box.
bool launchDemo(const XSession& x, Launched& demo, const std::string& folder, XWindow& box,
                std::string& why, const Environment& environment = {});

// Starts zentrivo in folder and answers the question (Return: Yes, Escape: No).
bool startAnswered(const XSession& x, Launched& demo, const std::string& folder, bool anaglyph,
                   std::string& why, const Environment& environment = {});

// Starts zentrivo, answers Yes (anaglyph) or No, and waits for its window; false with
// the reason and the program's standard error.
bool startDemo(const XSession& x, Launched& demo, bool anaglyph, XWindow& window, std::string& why,
               const Environment& environment = {});

// Waits up to `seconds` for a demo window other than `old` (a new pass made a new one).
bool waitForNewWindow(const XSession& x, unsigned long old, XWindow& out, double seconds = 30.0);

// Presses Escape, held for `holdSeconds`, until the program ends, with its exit status: on
// a loaded machine a press can reach the screen before the window has taken the focus, and
// go nowhere.
bool escapeUntilEnd(const XSession& x, Launched& demo, unsigned long window, int& status,
                    double holdSeconds = 0.25);

}  // namespace e2e
