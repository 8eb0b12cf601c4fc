// How long the Windows build under Wine takes from the answer to the question to its first
// frame, by where its standard output goes: a file (as the tests start it), NUL (/dev/null),
// a terminal (`wine zentrivo.exe` typed in one), a console (`wine cmd /c zentrivo.exe` in
// a terminal) and a console window (`wineconsole cmd /c zentrivo.exe`). Each start has a
// desktop of its own (the Wine tests': Xvfb 800x600, openbox, a prefix of its own, no
// sound device); the first frame is the first buffer swap in Wine's +wgl trace.
//
// Usage (in the Linux build folder, where the Wine tests run):
//   bench_first_frame_windows [--exe PATH]... [--rounds N] [--wait S] [--look] [KIND...]
// PATH: a build of the program (data/ beside it); several are measured in turn, round by
// round. N: rounds (default 1). S: the longest wait for a frame (default 150 s). --look:
// also what the screen showed from the answer to half a second after the first frame
// (read straight from the X server, a few milliseconds a look): each change between
// black, white and a picture, at its time from the first frame. KIND: file null terminal
// cmd wineconsole (default: all).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/demo_driver.h"
#include "tests/e2e/screen_picture.h"
#include "tests/e2e/terminal.h"
#include "tests/wine/wine_desktop.h"

namespace {
// What a look at the screen shows: black or white (the window's background brush) where
// nine pixels in ten are, else a picture.
const char* shown(const e2e::Picture& screen) {
  size_t dark = 0, light = 0;
  for (size_t i = 0; i + 2 < screen.rgb.size(); i += 3) {
    const int sum = screen.rgb[i] + screen.rgb[i + 1] + screen.rgb[i + 2];
    dark += sum < 3 * 16;
    light += sum > 3 * 224;
  }
  const size_t pixels = screen.rgb.size() / 3;
  if (10 * dark >= 9 * pixels) return "black";
  if (10 * light >= 9 * pixels) return "white";
  return "a picture";
}

// Seconds from the answer to the first frame (from focusing the box and pressing Return
// to the first swap); negative when none came within `wait`.
double firstFrame(const std::string& exe, const std::string& kind, double wait, bool lookAtIt) {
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
  if (!e2e::pressKey(desktop.x(), box.id, "Return", lookAtIt ? 0.01 : 0.25)) {
    std::fprintf(stderr, "%s: could not answer the question\n", kind.c_str());
    std::exit(1);
  }
  if (lookAtIt) {
    // Looks until half a second after the first frame; then the changes seen.
    std::vector<std::pair<double, std::string>> changes;
    e2e::Picture screen;
    double until = answered + wait;
    while (wine::rawSecondsNow() < until && desktop.display().grab(screen)) {
      const double at = wine::rawSecondsNow();
      if (changes.empty() || changes.back().second != shown(screen)) changes.push_back({at, shown(screen)});
      const std::vector<double> frames = wine::frameTimes(demo.err());
      if (!frames.empty()) until = std::min(until, frames.front() + 0.5);
    }
    const std::vector<double> frames = wine::frameTimes(demo.err());
    const double first = frames.empty() ? answered : frames.front();
    std::printf("  the screen from the answer (%+.3f s from the first frame):", answered - first);
    for (const auto& [at, what] : changes) std::printf(" %+.3f %s;", at - first, what.c_str());
    std::printf("\n");
    if (!frames.empty()) return first - answered;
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
  bool look = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--exe" && i + 1 < argc) {
      exes.push_back(argv[++i]);
    } else if (option == "--rounds" && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else if (option == "--wait" && i + 1 < argc) {
      wait = std::atof(argv[++i]);
    } else if (option == "--look") {
      look = true;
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
        const double seconds = firstFrame(exe, kind, wait, look);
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
