// The restart loop: what ends a run, what starts a new pass, and exit statuses.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "app/app_window.h"
#include "app/entry.h"
#include "app/run_state.h"
#include "demo/anaglyph_mode.h"
#include "platform/display.h"
#include "platform/message_box.h"
#include "platform/test_hooks.h"
#include "platform/window.h"
#include "services/music_clock.h"
#include "tests/support/box_recorder.h"
#include "tests/support/child_process.h"
#include "tests/support/heard_sound.h"
#include "tests/support/tone_writer.h"

using namespace platform;

namespace {

// What the fake demo saw, pass by pass and frame by frame.
struct Recorder {
  int passes = 0;
  int starts = 0;
  int plays = 0;
  int frames = 0;
  int frameInPass = 0;
  int framesWithEscapeDown = 0;
  int endAtFrame = 0;                  // the frame of a pass that reports the end (0: none)
  int shown = 0;                       // frames swapped (pictureShown)
  std::vector<int> passFullscreen;     // isFullScreen after each creation
  std::vector<int> passWantFullscreen; // wantFullscreen during each pass
  std::atomic<int> atomicFrames{0};
  std::function<void(int pass, int frame)> onFrame;
};
Recorder* rec = nullptr;

void fakeStart() { ++rec->starts; }
bool fakeInit() {
  const app::AppWindow& w = app::demoWindow();
  ++rec->passes;
  rec->frameInPass = 0;
  rec->passFullscreen.push_back(w.isFullScreen);
  rec->passWantFullscreen.push_back(app::wantFullscreen);
  return true;
}
void fakePlay() { ++rec->plays; }
bool fakeDraw() {
  ++rec->frames;
  ++rec->atomicFrames;
  ++rec->frameInPass;
  if (app::demoWindow().keys->down[kKeyEscape] == 1) ++rec->framesWithEscapeDown;
  if (rec->onFrame) rec->onFrame(rec->passes, rec->frameInPass);
  if (rec->frameInPass == rec->endAtFrame) return true;
  return rec->frames > 20000;  // a broken loop must not hang the suite
}
void fakeShown() { ++rec->shown; }

app::PassCalls fakeCalls() {
  app::PassCalls calls;
  calls.startMusic = fakeStart;
  calls.initializeDemo = fakeInit;
  calls.playMusic = fakePlay;
  calls.drawFrame = fakeDraw;
  calls.pictureShown = fakeShown;
  return calls;
}

uint32_t demoWindowId() {
  return SDL_GetWindowID(static_cast<SDL_Window*>(nativeWindow(app::demoWindow().window)));
}

// A key as the desktop would deliver it to the demo window.
void pushKey(SDL_Keycode key, bool down = true) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = demoWindowId();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&e);
}

void pushWindowEvent(Uint8 what, uint32_t windowId) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = windowId;
  e.window.event = what;
  SDL_PushEvent(&e);
}

char instanceTag;

class RestartLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rec = &recorder;
    answerBoxes(kAnswerOk);
  }
  void TearDown() override {
    rec = nullptr;
    platform::testing::acceptModeSwitch(false);
    platform::testing::failStep(platform::testing::Step::None);
  }
  static void answerBoxes(int answer) { testing_support::answerBoxes(answer); }
  int run() { return app::runDemoWith(&instanceTag, fakeCalls()); }

  Recorder recorder;
};

TEST_F(RestartLoopTest, EscapeEndsTheRunAfterTheFrameItWasSeenIn) {
  recorder.onFrame = [](int, int frame) {
    if (frame == 3) pushKey(SDLK_ESCAPE);
  };
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(recorder.passes, 1);
  EXPECT_EQ(recorder.framesWithEscapeDown, 1) << "the frame that saw Escape is drawn, no other";
  EXPECT_EQ(recorder.frames, 4);
  EXPECT_EQ(liveWindowCount(), 0);
}

// The end of the piece: the frame that reports it is still shown, and the run ends.
TEST_F(RestartLoopTest, TheFrameThatReportsTheEndIsShownAndEndsTheRun) {
  recorder.endAtFrame = 3;
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(recorder.passes, 1);
  EXPECT_EQ(recorder.frames, 3);
  EXPECT_EQ(recorder.shown, 3);
  EXPECT_EQ(app::keepRunning, 0);
}

TEST_F(RestartLoopTest, EveryWayOutEndsTheRunWithStatus0) {
  struct Case {
    const char* name;
    std::function<void()> push;
  };
  const Case cases[] = {
      {"Escape", [] { pushKey(SDLK_ESCAPE); }},
      {"Escape with F1", [] { pushKey(SDLK_ESCAPE); pushKey(SDLK_F1); }},
      {"close button", [] { pushWindowEvent(SDL_WINDOWEVENT_CLOSE, demoWindowId()); }},
      {"desktop quit", [] { SDL_Event e{}; e.type = SDL_QUIT; SDL_PushEvent(&e); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder fresh;
    rec = &fresh;
    fresh.onFrame = [&c](int, int frame) {
      if (frame == 2) c.push();
    };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(fresh.passes, 1);
    EXPECT_LT(fresh.frames, 10);
  }
}

TEST_F(RestartLoopTest, F1RestartsInTheOtherModeAndASecondF1ReturnsToIt) {
  platform::testing::acceptModeSwitch(true);
  recorder.onFrame = [](int pass, int frame) {
    if (frame != 3) return;
    pushKey(pass < 3 ? SDLK_F1 : SDLK_ESCAPE);  // F1 stays held: each new window clears it
  };
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(recorder.passFullscreen, (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(recorder.starts, 3);
  EXPECT_EQ(recorder.plays, 3);
  EXPECT_FALSE(displayModeSwitched());
  EXPECT_TRUE(cursorShown());
}

// A press and its release both delivered before the next frame (a tap shorter than a
// frame): the level is 0 when that frame's keys are handled, and the tap counts once.
TEST_F(RestartLoopTest, ATapBetweenTwoFramesCountsForTheNextFrameOnce) {
  platform::testing::acceptModeSwitch(true);
  std::vector<int> framesPerPass;
  recorder.onFrame = [&](int pass, int frame) {
    framesPerPass.resize(pass);
    framesPerPass[pass - 1] = frame;
    const SDL_Keycode key = pass == 1 && frame == 3 ? SDLK_F1
                            : pass == 2 && frame == 5 ? SDLK_ESCAPE
                                                      : SDLK_UNKNOWN;
    if (key == SDLK_UNKNOWN) return;
    pushKey(key);
    pushKey(key, false);
  };
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(recorder.passFullscreen, (std::vector<int>{1, 0})) << "F1's tap toggled once";
  EXPECT_EQ(framesPerPass, (std::vector<int>{4, 6})) << "each tap is handled in the next frame";
  EXPECT_EQ(recorder.framesWithEscapeDown, 0) << "the level stays what the last message said";
}

TEST_F(RestartLoopTest, AFailedModeSwitchKeepsTheFullscreenRequest) {
  recorder.onFrame = [](int pass, int frame) {
    if (frame == 3) pushKey(pass == 1 ? SDLK_F1 : SDLK_ESCAPE);
  };
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(recorder.passFullscreen, (std::vector<int>{0, 0}));
  EXPECT_EQ(recorder.passWantFullscreen, (std::vector<int>{1, 0}));
}

TEST_F(RestartLoopTest, OnlyNoTurnsAnaglyphOff) {
  struct Case {
    int answer;  // 0: no hook, the box cannot be shown offscreen
    int anaglyph;
  };
  const Case cases[] = {{kAnswerNo, 0}, {kAnswerYes, 1}, {0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Recorder fresh;
    rec = &fresh;
    fresh.onFrame = [](int, int) { pushKey(SDLK_ESCAPE); };
    testing_support::answerBoxes(c.answer);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(demo::anaglyphMode, c.anaglyph);
  }
}

TEST_F(RestartLoopTest, FailuresEndTheRunWithTheirBoxesAndStatus) {
  using platform::testing::Step;
  struct Case {
    Step step;
    int status;
    std::vector<std::string> boxes;  // error boxes after the question
  };
  const Case cases[] = {
      {Step::RegisterClass, -1, {"RegisterClassEx Failed!", "Error Registering Window Class!"}},
      {Step::CreateWindow, 1, {"Error Creating OpenGL Window"}},
      {Step::MakeCurrent, 1, {"Mode Switch Failed.\nRunning In Windowed Mode.", "Error Creating OpenGL Window"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step));
    Recorder fresh;
    rec = &fresh;
    const size_t before = testing_support::shownBoxes().size();
    platform::testing::failStep(c.step);
    EXPECT_EQ(run(), c.status);
    EXPECT_EQ(fresh.passes, 0);
    const auto& shown = testing_support::shownBoxes();
    std::vector<std::string> errors;
    for (size_t i = before; i < shown.size(); ++i) {
      if (shown[i].title == "Error") errors.push_back(shown[i].text);
    }
    // Creation of a fullscreen window first reports the failed switch offscreen.
    if (c.step == Step::CreateWindow) errors.erase(errors.begin());
    EXPECT_EQ(errors, c.boxes);
    EXPECT_EQ(liveWindowCount(), 0);
  }
}

TEST_F(RestartLoopTest, MinimisedTheLoopSleepsAndTheMusicPlaysOn) {
  // The real music clock on a short tone of our own, played on the dummy device.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ztv-loop-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "data");
  ASSERT_TRUE(testing_support::writeToneOgg(
      (dir / "data/RKV - Velmora (Ztv Democut).ogg").c_str(), 3.0));
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);

  app::PassCalls calls = fakeCalls();
  calls.startMusic = services::startMusic;
  calls.playMusic = services::playMusic;
  std::thread watcher;
  std::atomic<int> framesAtStart{-1}, framesAtEnd{-1};
  std::atomic<double> clockAtStart{0}, clockAtEnd{0}, heardSpan{0}, wallSpan{0};
  std::atomic<bool> restored{false}, heardOk{false};
  recorder.onFrame = [&](int, int frame) {
    // The first frame after the restore ends the run, from the loop itself: a quit sent
    // later from the watcher would outlive the run and end the next test's first pass.
    if (restored.exchange(false)) {
      SDL_Event e{};
      e.type = SDL_QUIT;
      SDL_PushEvent(&e);
    }
    if (frame != 2) return;
    const uint32_t id = demoWindowId();
    // Queued before this frame ends: the loop handles it before it could draw frame 3.
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED, id);
    watcher = std::thread([&, id] {
      testing_support::HeardSound heard;
      heard.mark();
      framesAtStart = recorder.atomicFrames.load();
      clockAtStart = services::musicTime();
      const auto from = std::chrono::steady_clock::now();
      // Long enough for the device to play 0.3 s more: a while on a busy machine.
      heardOk = heard.waitFor(0.3, 10.0);
      framesAtEnd = recorder.atomicFrames.load();
      clockAtEnd = services::musicTime();
      heardSpan = heard.atLeast();
      wallSpan = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
      restored = true;
      pushWindowEvent(SDL_WINDOWEVENT_RESTORED, id);
    });
  };
  EXPECT_EQ(app::runDemoWith(&instanceTag, calls), 0);
  watcher.join();
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);

  EXPECT_EQ(framesAtStart.load(), 2);
  EXPECT_EQ(framesAtEnd.load(), 2) << "no frame while minimised";
  EXPECT_GT(recorder.frames, framesAtEnd.load()) << "drawing resumes on restore";
  // The music plays on, and the clock with it: as far as the device played, never ahead
  // of the time that passed.
  EXPECT_TRUE(heardOk.load()) << "the device stopped playing while minimised";
  EXPECT_GE(clockAtEnd - clockAtStart, heardSpan - 0.1) << "the music clock runs while minimised";
  EXPECT_LE(clockAtEnd - clockAtStart, wallSpan + 0.01);
}

TEST(ExitPaths, AnExitDuringStartUpGivesTheDesktopBack) {
  auto result = testing_support::runInFreshProcess([] {
    // Registered before the platform layer's own hook, so it runs after it.
    std::atexit([] {
      std::printf("mode switched %d, cursor shown %d\n", displayModeSwitched() ? 1 : 0,
                  cursorShown() ? 1 : 0);
      std::fflush(stdout);
    });
    testing_support::answerBoxes(kAnswerYes);
    platform::testing::acceptModeSwitch(true);
    static Recorder childRecorder;
    rec = &childRecorder;
    app::PassCalls calls = fakeCalls();
    calls.initializeDemo = []() -> bool {
      const app::AppWindow& w = app::demoWindow();
      std::printf("fullscreen %d, cursor shown %d\n", w.isFullScreen, cursorShown() ? 1 : 0);
      std::exit(1);  // as a reader that finds no data file does
    };
    app::runDemoWith(&instanceTag, calls);
  });
  EXPECT_EQ(result.exitStatus, 1) << "signal " << result.signal << ": " << result.err;
  // The mesh sets' exit trace may follow.
  const std::string expected = "fullscreen 1, cursor shown 0\nmode switched 0, cursor shown 1\n";
  EXPECT_EQ(result.out.substr(0, expected.size()), expected);
}

TEST(ExitPaths, NoDisplayIsSaidAndEndsWithStatus1) {
  auto result = testing_support::runInFreshProcess([] {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::exit(app::runDemo(&instanceTag));
  });
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.err.find("needs a display"), std::string::npos) << result.err;
}
}  // namespace
