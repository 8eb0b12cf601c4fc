// How long the Windows build under Wine takes from the answer to the question to its first
// frame, by where its standard output goes: a file (as the tests start it), NUL (/dev/null),
// a terminal (`wine zentrivo.exe` typed in one), a console (`wine cmd /c zentrivo.exe` in
// a terminal) and a console window (`wineconsole cmd /c zentrivo.exe`). Each start has a
// desktop of its own (the Wine tests': Xvfb 800x600, openbox, a prefix of its own, no
// sound device); the first frame is the first buffer swap in Wine's +wgl trace.
//
// Usage (in the Linux build folder, where the Wine tests run):
//   bench_first_frame_windows [--exe PATH]... [--rounds N] [--wait S] [KIND...]
// PATH: a build of the program (data/ beside it); several are measured in turn, round by
// round. N: rounds (default 1). S: the longest wait for a frame (default 150 s). KIND:
// file null terminal cmd wineconsole (default: all).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/demo_driver.h"
#include "tests/e2e/terminal.h"
#include "tests/wine/wine_desktop.h"

namespace {
// Seconds from the answer to the first frame (from focusing the box and pressing Return
// to the first swap); negative when none came within `wait`.
double firstFrame(const std::string& exe, const std::string& kind, double wait) {
  std::string why;
  wine::WineDesktop desktop;
  if (!desktop.start(why)) {
    std::fprintf(stderr, "no Wine desktop: %s\n", why.c_str());
    std::exit(1);
  }
  desktop.addDebugChannels("+wgl");
  e2e::Terminal terminal;
  e2e::Launched demo;
  const std::string folder = exe.substr(0, exe.rfind('/'));
  bool started = false;
  if (kind == "file") {
    started = desktop.launch(demo, exe, folder);
  } else if (kind == "null") {
    demo.attachTerminal("/dev/null");
    started = desktop.launch(demo, exe, folder);
  } else if (kind == "terminal" || kind == "cmd") {
    if (!terminal.open(why)) {
      std::fprintf(stderr, "%s\n", why.c_str());
      std::exit(1);
    }
    demo.attachTerminal(terminal.path());
    started = kind == "terminal" ? desktop.launch(demo, exe, folder) : desktop.launchFromConsole(demo, exe, folder);
  } else if (kind == "wineconsole") {
    started = desktop.launchWine(demo, {"wineconsole", "cmd", "/c", wine::windowsPath(exe)}, folder);
  }
  e2e::XWindow box;
  if (!started || !e2e::waitForProgramWindow(desktop.x(), demo, e2e::kQuestionTitle, box, why)) {
    std::fprintf(stderr, "%s: the program did not start: %s\n%s\n", kind.c_str(), why.c_str(), demo.err().c_str());
    std::exit(1);
  }
  // From the moment the key goes down (the key is held a while: the first frame can come
  // before it is up again).
  const double answered = wine::rawSecondsNow();
  if (!e2e::pressKey(desktop.x(), box.id, "Return")) {
    std::fprintf(stderr, "%s: could not answer the question\n", kind.c_str());
    std::exit(1);
  }
  while (wine::rawSecondsNow() < answered + wait) {
    const std::vector<double> frames = wine::frameTimes(demo.err());
    if (!frames.empty()) return frames.front() - answered;
    int status = 0;
    if (demo.waitExit(0.2, status)) break;
  }
  return -1.0;
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> exes, kinds;
  int rounds = 1;
  double wait = 150.0;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--exe" && i + 1 < argc) {
      exes.push_back(argv[++i]);
    } else if (option == "--rounds" && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else if (option == "--wait" && i + 1 < argc) {
      wait = std::atof(argv[++i]);
    } else {
      kinds.push_back(option);
    }
  }
  if (exes.empty()) exes.push_back(wine::windowsProgram());
  if (kinds.empty()) kinds = {"file", "null", "terminal", "cmd", "wineconsole"};
  std::string why;
  if (!wine::haveWindowsProgram(why)) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }
  std::printf("seconds from the answer to the first frame (none: no frame within %.0f s)\n", wait);
  for (int round = 1; round <= rounds; ++round) {
    for (const std::string& kind : kinds) {
      for (const std::string& exe : exes) {
        const double seconds = firstFrame(exe, kind, wait);
        if (seconds < 0) {
          std::printf("round %d  %-12s %-8s  %s\n", round, kind.c_str(), "none", exe.c_str());
        } else {
          std::printf("round %d  %-12s %8.2f  %s\n", round, kind.c_str(), seconds, exe.c_str());
        }
        std::fflush(stdout);
      }
    }
  }
  return 0;
}
