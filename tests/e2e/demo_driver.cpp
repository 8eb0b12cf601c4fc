// Starting the demo under the test display.
#include "tests/e2e/demo_driver.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace e2e {

// The path is a macro's value, fixed when the tests are compiled; every other path in this file is
// built from it.
std::string buildFolder() { return ZENTRIVO_BUILD_DIR; }

std::string trackPath() { return buildFolder() + "/data/RKV - Velmora (Ztv Democut).ogg"; }

bool haveDemo(std::string& why) {
  const std::string build = buildFolder();
  if (access((build + "/zentrivo").c_str(), X_OK) != 0) {
    why = "no zentrivo in " + build;
    return false;
  }
  // Of data/ only the track is probed: with the track there and a picture missing this still
  // returns true, and the fault shows up in the demo's own run.
  if (access(trackPath().c_str(), R_OK) != 0) {
    why = "no generated data in " + build + "/data (build the datagen target first)";
    return false;
  }
  return true;
}

bool launchDemo(const XSession& x, Launched& demo, const std::string& folder, XWindow& box,
                std::string& why, const Environment& environment) {
  Environment full = {{"SDL_VIDEODRIVER", ""}, {"SDL_AUDIODRIVER", "dummy"}};
  // Assignment by key lets the caller's entries win over the two defaults: {"SDL_AUDIODRIVER",
  // "disk"} replaces "dummy" and leaves the video entry as it was.
  for (const auto& [name, value] : environment) full[name] = value;
  if (!demo.start(x, buildFolder() + "/zentrivo", folder, full)) {
    why = "could not start zentrivo";
    return false;
  }
  if (!waitForProgramWindow(x, demo, kQuestionTitle, box, why)) {
    why = "no question box: " + why + "\n" + demo.err();
    return false;
  }
  return true;
}

bool waitForProgramWindow(const XSession& x, Launched& program, const std::string& name, XWindow& out,
                          std::string& why, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // Declared outside the loop so that the last listing survives it and can be named in the timeout
  // message.
  std::vector<XWindow> windows;
  while (std::chrono::steady_clock::now() < deadline) {
    windows = namedWindows(x);
    for (const XWindow& w : windows) {
      // A match needs the exact name, more than one pixel of width and a viewable state, so a
      // window created but not yet shown is passed over until a later round.
      if (w.name == name && w.width > 1 && isViewable(x, w.id)) {
        out = w;
        return true;
      }
    }
    int status = 0;
    // A zero wait only polls. It comes after the look at the windows, so a window found in this
    // round counts even if the program is just ending.
    if (program.waitExit(0.0, status)) {
      why = "the program ended with status " + std::to_string(status) + " before its window \"" + name +
            "\" showed";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  why = "no window \"" + name + "\" after " + std::to_string(static_cast<int>(seconds)) +
        " s, the program still running; the windows there:";
  for (const XWindow& w : windows) {
    why += " \"" + w.name + "\" " + std::to_string(w.width) + "x" + std::to_string(w.height) +
           (isViewable(x, w.id) ? "" : " (not shown)") + ";";
  }
  return false;
}

bool startAnswered(const XSession& x, Launched& demo, const std::string& folder, bool anaglyph,
                   std::string& why, const Environment& environment) {
  XWindow box;
  if (!launchDemo(x, demo, folder, box, why, environment)) return false;
  // Returns once the key is sent, without waiting for the box to close; what follows is for
  // waitForDemoWindow or waitForEnd to watch.
  if (!pressKey(x, box.id, anaglyph ? "Return" : "Escape")) {
    why = "could not answer the question";
    return false;
  }
  return true;
}

bool startDemo(const XSession& x, Launched& demo, bool anaglyph, XWindow& window, std::string& why,
               const Environment& environment) {
  if (!startAnswered(x, demo, buildFolder(), anaglyph, why, environment)) return false;
  if (!waitForDemoWindow(x, demo, window)) {
    why = "no demo window\n" + demo.err();
    return false;
  }
  return true;
}

namespace {
constexpr const char* kModeSwitchBoxTitle = "Error";
constexpr const char* kBoxLine = "MSGBOX_OnInit L\"";
// The doubled backslash stands for a backslash and an n, the two characters sought in the log
// line, not a line break.
constexpr const char* kModeSwitchText = "Mode Switch Failed.\\nRunning In Windowed Mode.";

// The text of the last box the Windows build showed (Wine's +msgbox line), "" elsewhere.
std::string lastBoxText(const Launched& demo) {
  const std::string err = demo.err();
  const size_t at = err.rfind(kBoxLine);
  if (at == std::string::npos) return "";
  const size_t from = at + std::string(kBoxLine).size();
  // The closing quote and the rest of the line stay in the result. Without a line end, find gives
  // npos and substr stops at the end of the text.
  return err.substr(from, err.find('\n', from) - from);
}

// How many boxes of that text the Windows build showed, and how many boxes at all.
size_t boxesShown(const std::string& err, const std::string& text) {
  size_t count = 0;
  // An empty text leaves the bare prefix, which counts every box line. The match is open-ended, so
  // a box whose text merely begins with `text` counts too.
  const std::string line = kBoxLine + text;
  for (size_t at = err.find(line); at != std::string::npos; at = err.find(line, at + 1)) ++count;
  return count;
}
}  // namespace

// Callers keep one `answered` list for the whole wait: its ids stop a second Return to a box still
// on screen, and its size is compared with the log's count. At most one box is answered per call.
bool answerModeSwitchBox(const XSession& x, const Launched& demo, std::vector<unsigned long>& answered) {
  for (const XWindow& w : namedWindows(x)) {
    if (w.name != kModeSwitchBoxTitle || w.width <= 1 || !isViewable(x, w.id) ||
        std::find(answered.begin(), answered.end(), w.id) != answered.end()) {
      continue;
    }
    // Wine writes a box's line before the box shows: a box it did not say was the mode
    // switch's is another, for the test to see. SDL's boxes on Linux say nothing.
    const std::string err = demo.err();
    const bool saysNothing = boxesShown(err, "") == 0;
    // With one mode switch line logged and none answered, 1 <= 0 fails and the box gets its
    // Return. A second "Error" box without a new such line gives 1 <= 1 and is left alone.
    if (!saysNothing && boxesShown(err, kModeSwitchText) <= answered.size()) continue;
    // A box that did not get the key is not recorded, so the next call tries it again.
    if (!pressKey(x, w.id, "Return")) continue;
    answered.push_back(w.id);
    std::printf("On the way: answered the box \"%s\" %s\n", kModeSwitchBoxTitle,
                lastBoxText(demo).c_str());
    std::fflush(stdout);
    return true;
  }
  return false;
}

bool waitForDemoWindow(const XSession& x, Launched& demo, XWindow& out, double seconds,
                       unsigned long old) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::vector<unsigned long> answered;
  while (std::chrono::steady_clock::now() < deadline) {
    for (const XWindow& w : namedWindows(x)) {
      if (w.name == kDemoTitle && w.id != old && w.width > 1 && isViewable(x, w.id)) {
        out = w;
        return true;
      }
    }
    // The result is not needed: answered or not, the next round lists the windows afresh.
    answerModeSwitchBox(x, demo, answered);
    int status = 0;
    if (demo.waitExit(0.0, status)) {
      std::printf("The program ended with status %d before its window showed\n", status);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

bool waitForEnd(const XSession& x, Launched& demo, int& status, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::vector<unsigned long> answered;
  // The 0.1 s wait also paces the loop. Since it comes before the deadline check, an end seen in
  // the last wait still counts, and even `seconds` of 0 gives one wait.
  while (!demo.waitExit(0.1, status)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    answerModeSwitchBox(x, demo, answered);
  }
  return true;
}

bool waitForNewWindow(const XSession& x, Launched& demo, unsigned long old, XWindow& out,
                      double seconds) {
  // `old` and `seconds` change places here; both convert to the other's type silently, so a swap
  // would still compile.
  return waitForDemoWindow(x, demo, out, seconds, old);
}

bool escapeUntilEnd(const XSession& x, Launched& demo, unsigned long window, int& status,
                    double holdSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kStepSeconds);
  // Only a press that could not be sent is repeated. After one that was sent the loop is left, so
  // a demo that ignores Escape fails the wait below instead of getting another.
  while (!pressKey(x, window, "Escape", holdSeconds)) {
    // An end before the press is a failure even with status 0, since Escape did not cause it.
    if (demo.waitExit(0.0, status)) {
      std::printf("The program ended with status %d before Escape was pressed\n", status);
      return false;
    }
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // The wait for the end has its own full kStepSeconds, so sending and ending together may take
  // about 120 s.
  return demo.waitExit(kStepSeconds, status);
}

}  // namespace e2e
