// Starting the demo under the test display.
#include "tests/e2e/demo_driver.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace e2e {

// The folder is fixed when the tests are compiled, so they run the program from that one build
// tree.
std::string buildFolder() { return ZENTRIVO_BUILD_DIR; }

std::string trackPath() { return buildFolder() + "/data/RKV - Velmora (Ztv Democut).ogg"; }

// The music track stands in for all the generated data: no other data file is checked. The reason
// is written only on failure, so callers can pass it on as a skip message.
bool haveDemo(std::string& why) {
  const std::string build = buildFolder();
  if (access((build + "/zentrivo").c_str(), X_OK) != 0) {
    why = "no zentrivo in " + build;
    return false;
  }
  if (access(trackPath().c_str(), R_OK) != 0) {
    why = "no generated data in " + build + "/data (build the datagen target first)";
    return false;
  }
  return true;
}

// Returns once the question box is on screen and hands it back in box, unanswered, so that the
// caller chooses the reply.
bool launchDemo(const XSession& x, Launched& demo, const std::string& folder, XWindow& box,
                std::string& why, const Environment& environment) {
  // These are defaults: the caller's entries are written over them next, so a test can override
  // either one. SDL's dummy audio driver lets the program run without a sound device.
  Environment full = {{"SDL_VIDEODRIVER", ""}, {"SDL_AUDIODRIVER", "dummy"}};
  for (const auto& [name, value] : environment) full[name] = value;
  if (!demo.start(x, buildFolder() + "/zentrivo", folder, full)) {
    why = "could not start zentrivo";
    return false;
  }
  if (!waitForWindow(x, kQuestionTitle, kStepSeconds, box)) {
    why = "no question box\n" + demo.err();
    return false;
  }
  return true;
}

// Return chooses anaglyph and Escape mono. It does not wait for the demo window, so it also suits
// runs in which the program is expected to stop with an error before showing one.
bool startAnswered(const XSession& x, Launched& demo, const std::string& folder, bool anaglyph,
                   std::string& why, const Environment& environment) {
  XWindow box;
  if (!launchDemo(x, demo, folder, box, why, environment)) return false;
  if (!pressKey(x, box.id, anaglyph ? "Return" : "Escape")) {
    why = "could not answer the question";
    return false;
  }
  return true;
}

// The full start: it runs in the build folder, answers the question and then waits for the demo
// window.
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

// The text of the last box the Windows build showed (Wine's +msgbox line), "" elsewhere.
std::string lastBoxText(const Launched& demo) {
  const std::string err = demo.err();
  const std::string mark = "MSGBOX_OnInit L\"";
  // The search runs from the end because the output may hold several boxes and the newest is
  // wanted.
  const size_t at = err.rfind(mark);
  if (at == std::string::npos) return "";
  const size_t from = at + mark.size();
  // Takes the rest of the line, closing quote included. If the mark ends at 116 and the newline is
  // at 130, that is 14 characters. Without a newline the count is huge and substr stops at the end
  // of the text.
  return err.substr(from, err.find('\n', from) - from);
}
}  // namespace

// Polls about every 100 ms until the demo window shows, the program ends or the time runs out,
// answering error boxes on the way. A window whose id equals old is passed over, which lets a
// caller wait for its replacement.
bool waitForDemoWindow(const XSession& x, Launched& demo, XWindow& out, double seconds,
                       unsigned long old) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // A box can still be listed on the next round after its key press, so its id is remembered to
  // avoid pressing Return twice.
  std::vector<unsigned long> answered;
  while (std::chrono::steady_clock::now() < deadline) {
    for (const XWindow& w : namedWindows(x)) {
      if (w.width <= 1 || !isViewable(x, w.id)) continue;
      if (w.name == kDemoTitle && w.id != old) {
        out = w;
        return true;
      }
      // The key press comes last in the condition, so it happens only for an error box not yet
      // answered. If it fails, the id is not recorded and the next round tries again.
      if (w.name == kModeSwitchBoxTitle &&
          std::find(answered.begin(), answered.end(), w.id) == answered.end() &&
          pressKey(x, w.id, "Return")) {
        answered.push_back(w.id);
        std::printf("On the way to the demo window: answered the box \"%s\" %s\n",
                    kModeSwitchBoxTitle, lastBoxText(demo).c_str());
        std::fflush(stdout);
      }
    }
    int status = 0;
    // A wait of 0 seconds only asks whether the program has ended, so an early exit is reported at
    // once instead of using up the whole timeout.
    if (demo.waitExit(0.0, status)) {
      std::printf("The program ended with status %d before its window showed\n", status);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

bool waitForNewWindow(const XSession& x, Launched& demo, unsigned long old, XWindow& out,
                      double seconds) {
  return waitForDemoWindow(x, demo, out, seconds, old);
}

// Despite the loop, only one successful press is made; the loop repeats failed attempts. If the
// program ends before that, the result is false even though status is filled in. The press and the
// exit each have their own kStepSeconds, so the call can take about twice that.
bool escapeUntilEnd(const XSession& x, Launched& demo, unsigned long window, int& status,
                    double holdSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kStepSeconds);
  while (!pressKey(x, window, "Escape", holdSeconds)) {
    if (demo.waitExit(0.0, status)) {
      std::printf("The program ended with status %d before Escape was pressed\n", status);
      return false;
    }
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return demo.waitExit(kStepSeconds, status);
}

}  // namespace e2e
