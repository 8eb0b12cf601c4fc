// The Windows build under Wine, driven as a viewer would: the question box, Yes for red/cyan
// frames fullscreen at 800x600, F1 to a window and back, Escape ending with 0 and the trace
// opening and closing with the mesh sets' lines; the failed mode switch on a larger screen
// with its box and a client area smaller than 800x600; no sound device (the warning, and
// the piece on time); and the null sink hearing the track. A missing data file:
// error_box_test.cpp.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/demo_driver.h"
#include "tests/e2e/screen_picture.h"
#include "tests/e2e/terminal.h"
#include "tests/e2e/track_match.h"
#include "tests/e2e/x_display.h"
#include "tests/music/decoded_track.h"
#include "tests/support/child_process.h"
#include "tests/support/png_writer.h"
#include "tests/wine/reference_frames.h"
#include "tests/wine/wine_desktop.h"

namespace fs = std::filesystem;

namespace {
// Escape held for a second: keys are read once a frame, and a tunnel frame under Wine on a
// loaded two-core machine can outlast a shorter press.
constexpr double kEscapeHold = 1.0;
constexpr const char* kMusic = "data/RKV - Velmora (Ztv Democut).ogg";

void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

std::string windowsFolder() { return fs::path(wine::windowsProgram()).parent_path().string(); }

// Windows ends its lines with CR LF; the checks read them as lines.
std::string unixLines(std::string text) {
  std::erase(text, '\r');
  return text;
}

// The trace opens with the three mesh sets' allocations and closes with their releases.
void expectMeshSetLines(const std::string& out) {
  static const std::regex head(
      R"(^(\d+: this=0x[0-9a-f]{8,} ALLOCATE data = \d+ @ 0x[0-9a-f]{8,}\n){3})");
  static const std::regex tail(R"((63: this=0x[0-9a-f]{8,} DEALLOCATE data 0x[0-9a-f]{8,}\n){3}$)");
  const std::string lines = unixLines(out);
  EXPECT_TRUE(std::regex_search(lines, head)) << lines.substr(0, 400);
  EXPECT_TRUE(std::regex_search(lines, tail)) << lines.substr(lines.size() - std::min<size_t>(lines.size(), 400));
}

// Wine's own line for a box it shows (WINEDEBUG=+msgbox), with its text.
bool boxShown(const e2e::Launched& demo, const std::string& text) {
  return demo.err().find("MSGBOX_OnInit L\"" + text + "\"") != std::string::npos;
}

// Starts the program, checks the question box and answers it; the demo window after it.
bool startAnswered(wine::WineDesktop& desktop, e2e::Launched& demo, bool yes,
                   const std::string& folder, std::string& why) {
  if (!desktop.launch(demo, wine::windowsProgram(), folder)) {
    why = "cannot start wine";
    return false;
  }
  e2e::XWindow box;
  if (!e2e::waitForProgramWindow(desktop.x(), demo, e2e::kQuestionTitle, box, why)) {
    why = "no question box: " + why + "\n" + demo.err();
    return false;
  }
  if (!boxShown(demo, "Anaglyphic Mode(highly recommended)?")) {
    why = "the question box has another text\n" + demo.err();
    return false;
  }
  // Return is the default button, Yes; a Yes/No box of Windows takes N for No (Escape
  // does not answer it: there is no Cancel).
  if (!e2e::pressKey(desktop.x(), box.id, yes ? "Return" : "n")) {
    why = "could not answer the question";
    return false;
  }
  return true;
}

// The window shows the program's icon (WM_SETICON, large and small), which Wine hands the
// window manager as the window's icon pictures: the generator's at both sizes, to within
// a step of Wine's conversion.
void expectTheProgramsIcon(const e2e::XSession& x, unsigned long window) {
  e2e::XDisplay display;
  ASSERT_TRUE(display.open(x));
  std::vector<int> sizes;
  for (const auto& picture : display.icon(window)) {
    sizes.push_back(picture.width);
    std::string why;
    EXPECT_TRUE(e2e::isGeneratorIcon(picture, 1, why)) << why;
  }
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<int>{16, 32})) << "the window's icon pictures";
}

// One look at the screen with the times just before and after it, on the clock of Wine's
// frame times.
struct Look {
  double before = 0.0;
  double after = 0.0;
  e2e::Picture picture;
};

bool look(e2e::XDisplay& screen, Look& out) {
  out.before = wine::rawSecondsNow();
  const bool ok = screen.grab(out.picture);
  out.after = wine::rawSecondsNow();
  return ok;
}

// When the piece's first cut, from the intro to the dark tunnel at 27.4168 s of music, reached
// the screen, counted from the program's first frame (its first buffer swap, from Wine's
// +wgl lines): between `earliest` and `latest` seconds after it (the last look that showed
// the intro and the first that showed the tunnel). A frame shows the time it read when it
// began, so a slow frame of the program's own shows its time late: `slack` is the longest
// frame around the cut plus the first frame's, as the program drew them.
struct FirstCut {
  double earliest = 0.0;
  double latest = 0.0;
  double slack = 0.0;
  e2e::Picture intro;  // the intro, two seconds in
  std::string describe() const {
    char text[160];
    std::snprintf(text, sizeof text, "the tunnel came %.3f to %.3f s after the first frame (frames' slack %.3f s)",
                  earliest, latest, slack);
    return text;
  }
};

// Watches the screen from the first frame to the first cut (on a desktop whose programs
// write +wgl lines: WineDesktop::addDebugChannels).
void watchTheFirstCut(const e2e::XSession& x, const e2e::Launched& demo, const std::string& label,
                      FirstCut& cut) {
  std::vector<e2e::Picture> references;
  ASSERT_TRUE(wine::referenceFrames({27.0, 27.8}, references));
  e2e::XDisplay screen;
  ASSERT_TRUE(screen.open(x));
  std::vector<double> frames;
  for (int tries = 0; tries < e2e::kStepSeconds * 10 && frames.empty(); ++tries) {
    pause(0.1);
    frames = wine::frameTimes(demo.err());
  }
  ASSERT_FALSE(frames.empty()) << "no frame shown\n" << demo.err();
  const double first = frames.front();
  pause(std::max(0.0, first + 2.0 - wine::rawSecondsNow()));
  Look intro, previous, now;
  ASSERT_TRUE(look(screen, intro));
  cut.intro = intro.picture;
  testing_support::writePng(testing_support::pictureFolder() + "/wine-" + label + "-intro.png",
                            intro.picture.width, intro.picture.height, intro.picture.rgb);
  pause(std::max(0.0, first + 25.0 - wine::rawSecondsNow()));
  // Wine's gaps hold the clock back (by 8 s at a load of 50): looked for until 90 s.
  bool tunnel = false;
  while (!tunnel && wine::rawSecondsNow() < first + 90.0) {
    previous = now;
    ASSERT_TRUE(look(screen, now));
    tunnel = e2e::meanDifference(now.picture, references[1]) < e2e::meanDifference(now.picture, references[0]);
  }
  ASSERT_TRUE(tunnel) << "no tunnel within 90 s of the first frame (" << wine::frameTimes(demo.err()).size()
                      << " frames shown)\n"
                      << wine::untraced(demo.err());
  ASSERT_GT(previous.before, 0.0) << "the tunnel was there at the first look, 25 s in";
  cut.earliest = previous.before - first;
  cut.latest = now.after - first;
  // The program's frames: around the cut (from a second before the last look at the intro
  // to the first look at the tunnel), and its first.
  frames = wine::frameTimes(demo.err());
  double longest = 0.0;
  for (size_t i = 1; i < frames.size(); ++i) {
    if (frames[i] >= previous.before - 1.0 && frames[i - 1] <= now.after) {
      longest = std::max(longest, frames[i] - frames[i - 1]);
    }
  }
  cut.slack = longest + (frames.size() > 1 ? frames[1] - frames[0] : 0.0);
  testing_support::writePng(testing_support::pictureFolder() + "/wine-" + label + "-cut.png",
                            now.picture.width, now.picture.height, now.picture.rgb);
}

// The cut came between `soonest` and `latest` seconds after the first frame, within
// `within` seconds plus what the looks and the program's own frames leave open.
void expectTheCutBetween(const FirstCut& cut, double soonest, double latest, double within) {
  char expected[64];
  std::snprintf(expected, sizeof expected, ", expected at %.3f to %.3f s", soonest, latest);
  EXPECT_GE(latest, cut.earliest - within - cut.slack) << cut.describe() << expected;
  EXPECT_LE(soonest, cut.latest + within + cut.slack) << cut.describe() << expected;
  std::printf("%s%s\n", cut.describe().c_str(), expected);
  testing::Test::RecordProperty("first_cut", cut.describe() + expected);
}

constexpr double kFirstCut = 27.4168;  // music seconds

TEST(WindowsProgram, IsAWindowsSubsystemProgramImportingOnlyWindowsOwnLibraries) {
  std::string why;
  if (!wine::haveWindowsProgram(why)) GTEST_SKIP() << why;
  const auto dump = testing_support::runCommand("x86_64-w64-mingw32-objdump -p '" + wine::windowsProgram() + "'");
  ASSERT_EQ(dump.exitStatus, 0) << dump.err;
  EXPECT_NE(dump.out.find("(Windows GUI)"), std::string::npos);
  const std::vector<std::string> system = {"KERNEL32.dll", "USER32.dll", "GDI32.dll", "OPENGL32.dll",
                                           "GLU32.dll", "WINMM.dll", "ole32.dll", "msvcrt.dll"};
  static const std::regex dll(R"(DLL Name: (\S+))");
  int imports = 0;
  for (auto it = std::sregex_iterator(dump.out.begin(), dump.out.end(), dll); it != std::sregex_iterator(); ++it) {
    ++imports;
    EXPECT_NE(std::find(system.begin(), system.end(), (*it)[1].str()), system.end()) << (*it)[1].str();
  }
  EXPECT_GE(imports, 5);
}

TEST(WineViewer, YesGivesRedCyanFullscreenF1GoesWindowedAndBackEscapeEndsWith0) {
  std::string why;
  if (!wine::haveWindowsProgram(why)) GTEST_SKIP() << why;
  wine::WineDesktop desktop;
  ASSERT_TRUE(desktop.start(why)) << why;
  e2e::Launched demo;
  ASSERT_TRUE(startAnswered(desktop, demo, true, windowsFolder(), why)) << why;
  e2e::XWindow window;
  ASSERT_TRUE(e2e::waitForDemoWindow(desktop.x(), demo, window)) << demo.err();
  EXPECT_EQ(window.width, 800);
  EXPECT_EQ(window.height, 600);
  EXPECT_EQ(window.x, 0);
  EXPECT_EQ(window.y, 0);
  expectTheProgramsIcon(desktop.x(), window.id);
  e2e::Picture frame;
  ASSERT_TRUE(e2e::waitForPieceInWindow(desktop.x(), demo, window, "wine-anaglyph", frame))
      << "no frame of the piece in the window\n" << demo.err();
  EXPECT_GT(e2e::litShare(frame), 0.01) << "a black frame";
  EXPECT_GT(e2e::colourSplitShare(frame), 0.01) << "no red/cyan split";

  // F1: a new pass in a window (framed by the window manager); F1 again: fullscreen.
  ASSERT_TRUE(e2e::pressKey(desktop.x(), window.id, "F1"));
  e2e::XWindow windowed;
  ASSERT_TRUE(e2e::waitForNewWindow(desktop.x(), demo, window.id, windowed)) << demo.err();
  // An 800x600 client area and its frame do not fit this screen: the window manager
  // keeps it inside (the larger screen below shows the exact size).
  EXPECT_TRUE(windowed.x > 0 && windowed.y > 0) << "a window in a frame is not at the corner";
  ASSERT_TRUE(e2e::waitForPieceInWindow(desktop.x(), demo, windowed, "wine-windowed", frame))
      << "no frame of the piece in the window\n" << demo.err();
  ASSERT_TRUE(e2e::pressKey(desktop.x(), windowed.id, "F1"));
  e2e::XWindow back;
  ASSERT_TRUE(e2e::waitForNewWindow(desktop.x(), demo, windowed.id, back)) << demo.err();
  EXPECT_EQ(back.x, 0);
  EXPECT_EQ(back.y, 0);
  EXPECT_EQ(back.width, 800);
  ASSERT_TRUE(e2e::waitForPieceInWindow(desktop.x(), demo, back, "wine-back", frame))
      << "no frame of the piece in the window\n" << demo.err();

  int status = -1;
  ASSERT_TRUE(e2e::escapeUntilEnd(desktop.x(), demo, back.id, status, kEscapeHold)) << demo.err();
  EXPECT_EQ(wine::exitCode(demo, status), 0) << demo.err();
  expectMeshSetLines(demo.out());
}

TEST(WineViewer, AFailedModeSwitchShowsItsBoxAndASmallerClientAreaF1AnExactOne) {
  std::string why;
  if (!wine::haveWindowsProgram(why)) GTEST_SKIP() << why;
  wine::WineDesktop desktop;
  ASSERT_TRUE(desktop.start(why, "1024x768x24")) << why;  // Wine lists only the screen's mode
  e2e::Launched demo;
  ASSERT_TRUE(startAnswered(desktop, demo, true, windowsFolder(), why)) << why;
  e2e::XWindow box;
  ASSERT_TRUE(e2e::waitForWindow(desktop.x(), "Error", e2e::kStepSeconds, box)) << demo.err();
  EXPECT_TRUE(boxShown(demo, "Mode Switch Failed.\\nRunning In Windowed Mode.")) << demo.err();
  ASSERT_TRUE(e2e::pressKey(desktop.x(), box.id, "Return"));
  e2e::XWindow window;
  ASSERT_TRUE(e2e::waitForDemoWindow(desktop.x(), demo, window)) << demo.err();
  // The rectangle stays unadjusted: the frame comes out of the 800x600. (Under a window
  // manager Wine's X window is the client area.)
  EXPECT_LT(window.width, 800);
  EXPECT_LT(window.height, 600);
  EXPECT_GT(window.width, 700);
  e2e::Picture frame;
  ASSERT_TRUE(e2e::waitForPieceInWindow(desktop.x(), demo, window, "wine-mode-switch-failed", frame))
      << "no frame of the piece in the window\n" << demo.err();
  // F1 asks for a window: the rectangle widened by its frame gives exactly 800x600.
  ASSERT_TRUE(e2e::pressKey(desktop.x(), window.id, "F1"));
  e2e::XWindow windowed;
  ASSERT_TRUE(e2e::waitForNewWindow(desktop.x(), demo, window.id, windowed)) << demo.err();
  EXPECT_EQ(windowed.width, 800);
  EXPECT_EQ(windowed.height, 600);
  ASSERT_TRUE(e2e::waitForPieceInWindow(desktop.x(), demo, windowed, "wine-windowed-exact", frame))
      << "no frame of the piece in the window\n" << demo.err();
  int status = -1;
  ASSERT_TRUE(e2e::escapeUntilEnd(desktop.x(), demo, windowed.id, status, kEscapeHold)) << demo.err();
  EXPECT_EQ(wine::exitCode(demo, status), 0) << demo.err();
}

// A trace as a terminal shows it, for comparing: without the console's escape sequences
// (the cursor hidden and shown), its line breaks at the terminal's width and every other
// space, and with each address as "0x".
std::string comparableTrace(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\033' && i + 1 < text.size() && text[i + 1] == '[') {
      i += 2;
      while (i < text.size() && !std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
    } else if (c == '0' && i + 1 < text.size() && text[i + 1] == 'x') {
      out += "0x";
      for (i += 2; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i) {
      }
      --i;
    } else if (!std::isspace(static_cast<unsigned char>(c))) {
      out += c;
    }
  }
  return out;
}

// Typed in a terminal, as docs/windows.md says to start it: Wine gives the program a console
// on the terminal, a character device, where the C runtime buffers nothing. The trace must
// not hold the start: the first frame within a step's wait (none came in minutes when the
// trace went out a byte at a time), and the trace reaches the terminal whole, in its order.
TEST(WineConsole, StartedInATerminalTheFirstFrameComesAtOnceAndTheTraceReachesIt) {
  std::string why;
  if (!wine::haveWindowsProgram(why)) GTEST_SKIP() << why;
  wine::WineDesktop desktop;
  ASSERT_TRUE(desktop.start(why)) << why;
  desktop.addDebugChannels("+wgl");  // the frames' times
  e2e::Terminal terminal;
  ASSERT_TRUE(terminal.open(why)) << why;
  e2e::Launched demo;
  demo.attachTerminal(terminal.path());
  ASSERT_TRUE(desktop.launch(demo, wine::windowsProgram(), windowsFolder()));
  ASSERT_TRUE(wine::answerTheQuestion(desktop, demo, "Return", why)) << why;
  e2e::XWindow window;
  ASSERT_TRUE(e2e::waitForDemoWindow(desktop.x(), demo, window)) << demo.err();
  EXPECT_TRUE(e2e::within(e2e::kStepSeconds, [&] { return !wine::frameTimes(demo.err()).empty(); }))
      << "no frame within " << e2e::kStepSeconds << " s of the window; the terminal holds "
      << terminal.text().size() << " bytes";
  int status = -1;
  ASSERT_TRUE(e2e::escapeUntilEnd(desktop.x(), demo, window.id, status, kEscapeHold)) << demo.err();
  EXPECT_EQ(wine::exitCode(demo, status), 0) << demo.err();
  // Every byte of the trace in its order: the Linux build's, which the capture tool writes
  // (the same mesh reader), less what the console adds and its addresses.
  const auto linuxTrace = testing_support::runCommand("SDL_VIDEODRIVER=offscreen ./zentrivo-capture --trace --mono --at 0 --png '" +
                                                     music_testing::scratchFolder() + "/first.png'",
                                                 ZENTRIVO_BUILD_DIR);
  ASSERT_EQ(linuxTrace.exitStatus, 0) << linuxTrace.err;
  const std::string shown = comparableTrace(terminal.text()), expected = comparableTrace(linuxTrace.out);
  EXPECT_GT(expected.size(), 1000000u);
  EXPECT_TRUE(shown == expected) << "the terminal shows " << shown.size() << " bytes of the trace against "
                                 << expected.size() << ", first apart at byte "
                                 << std::mismatch(shown.begin(), shown.end(), expected.begin(), expected.end()).first -
                                        shown.begin();
}

TEST(WineSound, WithNoDeviceItWarnsAndThePiecePlaysOnTime) {
  std::string why;
  if (!wine::haveWindowsProgram(why)) GTEST_SKIP() << why;
  wine::WineDesktop desktop;
  ASSERT_TRUE(desktop.start(why, "800x600x24", wine::Sound::None)) << why;
  desktop.addDebugChannels("+wgl");  // the frames' times
  e2e::Launched demo;
  ASSERT_TRUE(startAnswered(desktop, demo, false, windowsFolder(), why)) << why;
  e2e::XWindow window;
  ASSERT_TRUE(e2e::waitForDemoWindow(desktop.x(), demo, window)) << demo.err();
  FirstCut cut;
  watchTheFirstCut(desktop.x(), demo, "silent", cut);
  if (HasFatalFailure()) return;
  // The silent clock runs in real time from the first frame on.
  expectTheCutBetween(cut, kFirstCut, kFirstCut, 0.5);
  EXPECT_LT(e2e::colourSplitShare(cut.intro), 0.001) << "No gives grey frames";
  EXPECT_NE(demo.err().find("Warning: no audio device ("), std::string::npos) << demo.err();
  int status = -1;
  ASSERT_TRUE(e2e::escapeUntilEnd(desktop.x(), demo, window.id, status, kEscapeHold)) << demo.err();
  EXPECT_EQ(wine::exitCode(demo, status), 0) << demo.err();
}

TEST(WineSound, TheNullSinkHearsTheTrackAndThePiecePlaysOnTime) {
  std::string why;
  if (!wine::haveWindowsProgram(why)) GTEST_SKIP() << why;
  const std::vector<int16_t> track = e2e::trackFrames(windowsFolder() + "/" + kMusic);
  ASSERT_FALSE(track.empty());

  wine::WineDesktop desktop;
  ASSERT_TRUE(desktop.start(why, "800x600x24", wine::Sound::NullSink)) << why;
  desktop.addDebugChannels("+wgl");  // the frames' times
  e2e::Launched demo;
  ASSERT_TRUE(startAnswered(desktop, demo, false, windowsFolder(), why)) << why;
  e2e::XWindow window;
  ASSERT_TRUE(e2e::waitForDemoWindow(desktop.x(), demo, window)) << demo.err();
  ASSERT_TRUE(desktop.sound().startRecording(why)) << why;
  FirstCut cut;
  watchTheFirstCut(desktop.x(), demo, "sound", cut);
  // Until the recording holds the track to past the cut (on a busy machine Wine's gaps can
  // have put seconds of silence in), or a minute has passed.
  const long from = e2e::kTrackRate, to = long(27.5 * e2e::kTrackRate);
  const auto minute = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!e2e::matchTrack(desktop.sound().recordedSoFar(), track, from, to).aligned &&
         std::chrono::steady_clock::now() < minute) {
    pause(1.0);
  }
  const std::vector<int16_t> heard = desktop.sound().stopRecording();
  if (HasFatalFailure()) return;
  EXPECT_EQ(demo.err().find("Warning: no audio device"), std::string::npos) << demo.err();
  int status = -1;
  ASSERT_TRUE(e2e::escapeUntilEnd(desktop.x(), demo, window.id, status, kEscapeHold)) << demo.err();
  EXPECT_EQ(wine::exitCode(demo, status), 0) << demo.err();

  // From the first second to the cut. Wine's gaps (docs/windows.md) are told on their own;
  // what lies between them is the track sample for sample, at its level.
  const e2e::TrackMatch m = e2e::matchTrack(heard, track, from, to);
  ASSERT_TRUE(m.aligned) << "the recording (" << heard.size() / 2 << " frames) does not hold 1 s to 27.5 s of the track: "
                         << m.why;
  RecordProperty("sound_moves", e2e::describeMoves(m));
  std::printf("moves in the sound: %zu%s%s\n", m.moves.size(), m.moves.empty() ? "" : ": ",
              e2e::describeMoves(m).c_str());
  EXPECT_GT(m.equalShare, 0.999) << "longest run of unequal frames " << m.longestMismatch
                                 << "; moves: " << e2e::describeMoves(m);
  EXPECT_NEAR(m.levelDb, 0.0, 0.05);

  // The clock is what the program is told was played: never ahead of real time, and held
  // back by the gaps before the cut at most as much as the sink heard them (a gap of the
  // server's own is not one Wine reports).
  expectTheCutBetween(cut, kFirstCut, kFirstCut + m.heldBackSeconds(), 1.0);
}

}  // namespace