// The steps every end-to-end test of the demo begins with: find the program and its
// generated data in the build folder, start it on a private display, answer the question
// and wait for the demo window.
#pragma once

#include <map>
#include <string>
#include <vector>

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

// How long a step waits for the program to show a window or a box, or to end once asked:
// long, since a busy machine slows every step down; a program that takes longer has hung.
constexpr double kStepSeconds = 60.0;

// Waits up to `seconds` for a shown window of the program of that exact name, and gives up
// when the program ends first; false with the reason: its status, or the windows there were.
bool waitForProgramWindow(const XSession& x, Launched& program, const std::string& name, XWindow& out,
                          std::string& why, double seconds = kStepSeconds);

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

// Answers a box the program may rightly show on its way, as a viewer would, and says so on
// standard output: the failed mode switch's "Error" box, with Return (its OK), each box once
// (`answered` holds those answered). The Windows build's other boxes (Wine's +msgbox lines
// tell them apart) are left for the test to see. True when it answered one.
bool answerModeSwitchBox(const XSession& x, const Launched& demo, std::vector<unsigned long>& answered);

// Waits up to `seconds` for a shown window of the demo (the Windows build's too) other than
// `old` (0: any), answering the mode switch's box on the way (answerModeSwitchBox). False
// when the time runs out or the program ends first.
bool waitForDemoWindow(const XSession& x, Launched& demo, XWindow& out,
                       double seconds = kStepSeconds, unsigned long old = 0);

// Waits up to `seconds` for the program to end, answering the mode switch's box on the way;
// true with its exit status.
bool waitForEnd(const XSession& x, Launched& demo, int& status, double seconds = kStepSeconds);

// Waits for a demo window other than `old` (a new pass made a new one), as waitForDemoWindow.
bool waitForNewWindow(const XSession& x, Launched& demo, unsigned long old, XWindow& out,
                      double seconds = kStepSeconds);

// Presses Escape on the window, held for `holdSeconds`, and waits for the program to end;
// true with its exit status. The press is sent once the window can take the focus (a window
// not shown yet refuses it, and nothing is sent then); once sent it must end the program:
// false when it does not, or when the program had ended before.
bool escapeUntilEnd(const XSession& x, Launched& demo, unsigned long window, int& status,
                    double holdSeconds = 0.25);

}  // namespace e2e
