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
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/demo_driver.h"
#include "tests/e2e/screen_picture.h"
#include "tests/music/decoded_track.h"
#include "tests/support/child_process.h"
#include "tests/support/png_writer.h"
#include "tests/wine/wine_desktop.h"

namespace fs = std::filesystem;

namespace {
// Escape held for a second: keys are read once a frame, and a tunnel frame under Wine on a
// loaded two-core machine can outlast a shorter press.
constexpr double kEscapeHold = 1.0;
constexpr const char* kMusic = "data/RKV - Velmora (Ztv Democut).ogg";

void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

double secondsNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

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

// Screenshot of the whole screen, read back.
bool shoot(const e2e::XSession& x, const std::string& name, e2e::Picture& out,
           const std::string& size = "800x600") {
  const std::string path = testing_support::pictureFolder() + "/wine-" + name + ".png";
  return e2e::screenshot(x, path, size) && e2e::readPicture(path, out);
}

// Starts the program, checks the question box and answers it; the demo window after it.
bool startAnswered(wine::WineDesktop& desktop, e2e::Launched& demo, bool yes,
                   const std::string& folder, std::string& why) {
  if (!desktop.launch(demo, wine::windowsProgram(), folder)) {
    why = "cannot start wine";
    return false;
  }
  e2e::XWindow box;
  if (!e2e::waitForWindow(desktop.x(), e2e::kQuestionTitle, 60.0, box)) {
    why = "no question box\n" + demo.err();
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

// Mono frames of the offline renderer at those music times.
bool referenceFrames(const std::vector<double>& times, std::vector<e2e::Picture>& out) {
  const std::string folder = music_testing::scratchFolder() + "/reference";
  std::string command = "SDL_VIDEODRIVER=offscreen '" + std::string(ZENTRIVO_BUILD_DIR) +
                        "/zentrivo-capture' --mono";
  for (double t : times) command += " --at " + std::to_string(t);
  command += " --png '" + folder + "' >/dev/null";
  if (testing_support::runCommand(command, ZENTRIVO_BUILD_DIR).exitStatus != 0) return false;
  out.resize(times.size());
  for (size_t i = 0; i < times.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06zu.png", i);
    if (!e2e::readPicture(folder + name, out[i])) return false;
  }
  return true;
}

// The piece keeps real time: its first cut, from the intro to the dark tunnel at 27.42 s
// of music, shows 27.42 s after its first frame (the window shows before start-up, black).
// `firstFrame` is the first frame seen, in the intro; `within` the tolerance in seconds.
void expectTheFirstCutOnTime(const e2e::XSession& x, const std::string& label,
                             e2e::Picture& firstFrame, double within) {
  std::vector<e2e::Picture> references;
  ASSERT_TRUE(referenceFrames({27.0, 27.8}, references));
  e2e::Picture frame;
  double first = -1.0;
  for (int tries = 0; tries < 200 && first < 0; ++tries) {
    const double before = secondsNow();
    ASSERT_TRUE(shoot(x, label + "-first", firstFrame));
    if (e2e::litShare(firstFrame) > 0.05) first = 0.5 * (before + secondsNow());
  }
  ASSERT_GE(first, 0.0) << "no frame drawn";
  pause(std::max(0.0, first + 26.0 - secondsNow()));
  double cut = -1.0;
  while (cut < 0 && secondsNow() < first + 32.0) {
    const double before = secondsNow();
    ASSERT_TRUE(shoot(x, label + "-cut", frame));
    if (e2e::meanDifference(frame, references[1]) < e2e::meanDifference(frame, references[0])) {
      cut = 0.5 * (before + secondsNow());
    }
  }
  ASSERT_GE(cut, 0.0) << "no tunnel within 32 s of the first frame";
  EXPECT_NEAR(cut - first, 27.42, within) << "the tunnel came " << cut - first << " s after the first frame";
}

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
  ASSERT_TRUE(e2e::waitForWindow(desktop.x(), e2e::kDemoTitle, 60.0, window)) << demo.err();
  EXPECT_EQ(window.width, 800);
  EXPECT_EQ(window.height, 600);
  EXPECT_EQ(window.x, 0);
  EXPECT_EQ(window.y, 0);
  pause(4.0);
  e2e::Picture frame;
  ASSERT_TRUE(shoot(desktop.x(), "anaglyph", frame));
  EXPECT_GT(e2e::litShare(frame), 0.01) << "a black frame";
  EXPECT_GT(e2e::colourSplitShare(frame), 0.01) << "no red/cyan split";

  // F1: a new pass in a window (framed by the window manager); F1 again: fullscreen.
  ASSERT_TRUE(e2e::pressKey(desktop.x(), window.id, "F1"));
  e2e::XWindow windowed;
  ASSERT_TRUE(e2e::waitForNewWindow(desktop.x(), window.id, windowed, 60.0)) << demo.err();
  // An 800x600 client area and its frame do not fit this screen: the window manager
  // keeps it inside (the larger screen below shows the exact size).
  EXPECT_TRUE(windowed.x > 0 && windowed.y > 0) << "a window in a frame is not at the corner";
  pause(2.0);
  ASSERT_TRUE(e2e::pressKey(desktop.x(), windowed.id, "F1"));
  e2e::XWindow back;
  ASSERT_TRUE(e2e::waitForNewWindow(desktop.x(), windowed.id, back, 60.0)) << demo.err();
  EXPECT_EQ(back.x, 0);
  EXPECT_EQ(back.y, 0);
  EXPECT_EQ(back.width, 800);
  pause(2.0);

  int status = -1;
  ASSERT_TRUE(e2e::escapeUntilEnd(desktop.x(), demo, back.id, status, kEscapeHold)) << demo.err();
  EXPECT_EQ(status, 0) << demo.err();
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
  ASSERT_TRUE(e2e::waitForWindow(desktop.x(), "Error", 60.0, box)) << demo.err();
  EXPECT_TRUE(boxShown(demo, "Mode Switch Failed.\\nRunning In Windowed Mode.")) << demo.err();
  ASSERT_TRUE(e2e::pressKey(desktop.x(), box.id, "Return"));
  e2e::XWindow window;
  ASSERT_TRUE(e2e::waitForWindow(desktop.x(), e2e::kDemoTitle, 60.0, window)) << demo.err();
  // The rectangle stays unadjusted: the frame comes out of the 800x600. (Under a window
  // manager Wine's X window is the client area.)
  EXPECT_LT(window.width, 800);
  EXPECT_LT(window.height, 600);
  EXPECT_GT(window.width, 700);
  pause(2.0);
  // F1 asks for a window: the rectangle widened by its frame gives exactly 800x600.
  ASSERT_TRUE(e2e::pressKey(desktop.x(), window.id, "F1"));
  e2e::XWindow windowed;
  ASSERT_TRUE(e2e::waitForNewWindow(desktop.x(), window.id, windowed, 60.0)) << demo.err();
  EXPECT_EQ(windowed.width, 800);
  EXPECT_EQ(windowed.height, 600);
  pause(2.0);
  int status = -1;
  ASSERT_TRUE(e2e::escapeUntilEnd(desktop.x(), demo, windowed.id, status, kEscapeHold)) << demo.err();
  EXPECT_EQ(status, 0) << demo.err();
}

TEST(WineSound, WithNoDeviceItWarnsAndThePiecePlaysOnTime) {
  std::string why;
  if (!wine::haveWindowsProgram(why)) GTEST_SKIP() << why;
  wine::WineDesktop desktop;
  ASSERT_TRUE(desktop.start(why, "800x600x24", wine::Sound::None)) << why;
  e2e::Launched demo;
  ASSERT_TRUE(startAnswered(desktop, demo, false, windowsFolder(), why)) << why;
  e2e::XWindow window;
  ASSERT_TRUE(e2e::waitForWindow(desktop.x(), e2e::kDemoTitle, 60.0, window)) << demo.err();
  e2e::Picture intro;
  expectTheFirstCutOnTime(desktop.x(), "silent", intro, 0.8);
  EXPECT_LT(e2e::colourSplitShare(intro), 0.001) << "No gives grey frames";
  EXPECT_NE(demo.err().find("Warning: no audio device ("), std::string::npos) << demo.err();
  int status = -1;
  ASSERT_TRUE(e2e::escapeUntilEnd(desktop.x(), demo, window.id, status, kEscapeHold)) << demo.err();
  EXPECT_EQ(status, 0) << demo.err();
}

// Mono mix of 16-bit stereo samples, as floats in -1..1.
std::vector<float> monoOf(const std::vector<int16_t>& stereo) {
  std::vector<float> mono(stereo.size() / 2);
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = (stereo[2 * i] + stereo[2 * i + 1]) / 65536.0f;
  return mono;
}

// Correlation of a with b shifted by `lag` over [from, from + length) of a.
double correlation(const std::vector<float>& a, const std::vector<float>& b, long from, long length,
                   long lag) {
  double ab = 0, aa = 0, bb = 0;
  for (long i = from; i < from + length; ++i) {
    const long j = i + lag;
    if (i < 0 || j < 0 || i >= static_cast<long>(a.size()) || j >= static_cast<long>(b.size())) continue;
    ab += a[i] * b[j];
    aa += a[i] * a[i];
    bb += b[j] * b[j];
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

TEST(WineSound, TheNullSinkHearsTheTrackAndThePiecePlaysOnTime) {
  std::string why;
  if (!wine::haveWindowsProgram(why)) GTEST_SKIP() << why;
  const auto track = music_testing::decodeTrack(windowsFolder() + "/" + kMusic);
  ASSERT_TRUE(track.ok);
  std::vector<float> heard(track.samples.size() / 2);
  for (size_t i = 0; i < heard.size(); ++i) heard[i] = 0.5f * (track.samples[2 * i] + track.samples[2 * i + 1]);

  wine::WineDesktop desktop;
  ASSERT_TRUE(desktop.start(why, "800x600x24", wine::Sound::NullSink)) << why;
  e2e::Launched demo;
  ASSERT_TRUE(startAnswered(desktop, demo, false, windowsFolder(), why)) << why;
  e2e::XWindow window;
  ASSERT_TRUE(e2e::waitForWindow(desktop.x(), e2e::kDemoTitle, 60.0, window)) << demo.err();
  ASSERT_TRUE(desktop.sound().startRecording(why)) << why;
  e2e::Picture intro;
  // The clock is what is heard: each of Wine's silences at the start holds it back.
  expectTheFirstCutOnTime(desktop.x(), "sound", intro, 1.5);
  std::vector<int16_t> stereo = desktop.sound().stopRecording();
  stereo.resize(std::min<size_t>(stereo.size(), 2 * 44100 * 12));  // the first 12 s
  EXPECT_EQ(demo.err().find("Warning: no audio device"), std::string::npos) << demo.err();
  int status = -1;
  ASSERT_TRUE(e2e::escapeUntilEnd(desktop.x(), demo, window.id, status, kEscapeHold)) << demo.err();
  EXPECT_EQ(status, 0) << demo.err();

  const std::vector<float> got = monoOf(stereo);
  ASSERT_GT(got.size(), 44100u * 5) << "less than 5 s recorded";

  // Where the track is in the recording: the lag whose 10 ms loudness curves match best.
  const long block = 441;
  auto loudness = [block](const std::vector<float>& v, long blocks) {
    std::vector<float> out(static_cast<size_t>(blocks));
    for (long k = 0; k < blocks; ++k) {
      double sum = 0;
      for (long i = k * block; i < (k + 1) * block && i < static_cast<long>(v.size()); ++i) sum += v[i] * v[i];
      out[k] = static_cast<float>(std::sqrt(sum / block));
    }
    return out;
  };
  const long gotBlocks = static_cast<long>(got.size()) / block;
  const std::vector<float> gotLoudness = loudness(got, gotBlocks);
  const std::vector<float> trackLoudness = loudness(heard, gotBlocks + 1001);
  long lagBlocks = 0;
  double bestMatch = -2;
  for (long lag = -gotBlocks / 2; lag <= 1000; ++lag) {  // at least half the recording overlaps
    const double match = correlation(gotLoudness, trackLoudness, 0, gotBlocks, lag);
    if (match > bestMatch) {
      bestMatch = match;
      lagBlocks = lag;
    }
  }
  const long start = std::max(0L, -lagBlocks * block);  // recording sample where the track starts
  // Each quarter second of the recording against the track, at the lag that fits it best
  // within 40 ms of the one before: a lag that falls behind is a gap the listener heard.
  const long quarter = 11025;
  long lag = lagBlocks * block;
  std::vector<double> matches;
  std::vector<std::string> gaps;
  double gapMs = 0.0;
  for (long from = start; from + quarter <= static_cast<long>(got.size()); from += quarter) {
    if (correlation(got, got, from, quarter, 0) == 0.0) continue;
    long blockLag = lag;
    double blockMatch = -2;
    for (long l = lag - 1764; l <= lag + 1764; ++l) {
      const double match = correlation(got, heard, from, quarter, l);
      if (match > blockMatch) {
        blockMatch = match;
        blockLag = l;
      }
    }
    if (from > start && blockLag < lag - 20) {
      gaps.push_back(std::to_string((from - start) / 44100.0).substr(0, 5) + " s: " +
                     std::to_string((lag - blockLag) / 44.1).substr(0, 5) + " ms");
      gapMs += (lag - blockLag) / 44.1;
    }
    lag = blockLag;
    matches.push_back(blockMatch);
  }
  ASSERT_GE(matches.size(), 12u) << "less than 3 s of the track heard: " << got.size()
                                << " frames recorded, the track at block lag " << lagBlocks
                                << " (loudness match " << bestMatch << ")";
  std::vector<double> sorted = matches;
  std::sort(sorted.begin(), sorted.end());
  // Wine converts the sound on its way to the server, so a quarter second matches the track
  // at about 0.85 rather than 1; one with a gap in it matches less, and on a loaded machine
  // Wine's gaps can touch half of them (their length is checked below).
  EXPECT_GT(sorted[sorted.size() * 3 / 4], 0.75) << "the recorded sound is not the track";
  std::string report = std::to_string(gaps.size()) + " gaps in " +
                       std::to_string((got.size() - start) / 44100.0).substr(0, 4) + " s";
  for (const std::string& gap : gaps) report += "; " + gap;
  std::printf("heard: %s; worst quarter-second match %.3f\n", report.c_str(), sorted.front());
  RecordProperty("gaps", report);
  // Wine's waveOut over PulseAudio drops out for some 25 ms about once a second in the first
  // seconds of the stream (see docs/windows.md); what is heard must still be nearly all of it.
  EXPECT_LT(gapMs, 0.1 * 1000.0 * (got.size() - start) / 44100.0) << report;
}

}  // namespace
