// The demo's command line, the same on Linux and Windows. With no option the piece runs
// as ever: the question, then fullscreen. The options answer the question beforehand
// (--anaglyph, --mono) or start windowed (--window; F1 still switches); --help and
// --version print their text and end the run. An option the demo does not know, or a
// value given to one that takes none, is refused with a message naming it and a pointer
// to --help, and the run ends with status 2 before anything else happens.
#pragma once

#include <string>

namespace app {

// What the command line chose.
struct DemoOptions {
  enum class Answer { kAsk, kAnaglyph, kMono };
  Answer answer = Answer::kAsk;   // the anaglyph question's answer, or ask it
  bool windowed = false;          // the first pass in a window
  bool help = false;
  bool version = false;
};

// The exit status of a refused command line.
constexpr int kExitUsage = 2;

// Reads argv into options: "" when every argument is understood, else the message
// (without the program's name), e.g. "unknown option '--bogus'".
std::string parseDemoOptions(int argc, const char* const* argv, DemoOptions& options);

// True when the command line ends the run before the piece: --help, --version or a
// refused argument. Touches no process-wide object, so it may run before they are built.
bool endsBeforeThePiece(int argc, const char* const* argv);

// The --help text and the --version text.
const char* demoUsageText();
const char* demoVersionText();

}  // namespace app
