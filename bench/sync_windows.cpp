// Records the Windows build playing under Wine for the picture-against-sound reading
// (bench_sync): zentrivo.exe on the Wine tests' desktop (a private 800x600 Xvfb, openbox,
// a Wine prefix of its own, PulseAudio with a null sink as Wine's sound), the question
// answered Yes, and one ffmpeg process grabbing the screen and the sink's monitor on one
// clock, as the Linux build's recording does. Ends when the demo's window goes.
//
// Usage (in the Linux build folder, where the Wine tests run):
//   bench_sync_windows RECORDING.mkv [--seconds S] [--grab-rate N] [--exe PATH]
//                      [--errors FILE] [--env NAME=VALUE]...
// S: stop after S seconds of recording (default: the whole piece). PATH: another build of
// the program (data/ beside it). FILE: keeps the program's standard error. --env: an
// environment change for the program (WINEDEBUG=... to see what Wine does). Prints the
// recording's clock (wall-clock time less a whole number of seconds), the sound server's
// latencies, then "gone SECONDS": when the window went, on the recording's clock (nothing
// when it was stopped first).
#include <signal.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "tests/e2e/demo_driver.h"
#include "tests/support/child_process.h"
#include "tests/wine/wine_desktop.h"

namespace {
double wallSeconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

bool demoWindowShown(const e2e::XSession& x) {
  for (const e2e::XWindow& w : e2e::namedWindows(x)) {  // framed by the window manager
    if (w.name == e2e::kDemoTitle) return true;
  }
  return false;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: bench_sync_windows RECORDING.mkv [--seconds S] [--grab-rate N] [--exe PATH]\n"
                 "                          [--errors FILE] [--env NAME=VALUE]...\n");
    return 2;
  }
  const std::string recording = argv[1];
  double seconds = 200.0;  // longer than the piece: the window's end stops it
  std::string grabRate = "240";
  std::string exe = wine::windowsProgram();
  std::string errors;
  std::map<std::string, std::string> changes;
  for (int i = 2; i + 1 < argc; ++i) {
    const std::string option = argv[i], value = argv[++i];
    if (option == "--seconds") {
      seconds = std::atof(value.c_str());
    } else if (option == "--grab-rate") {
      grabRate = value;
    } else if (option == "--exe") {
      exe = value;
    } else if (option == "--errors") {
      errors = value;
    } else if (option == "--env" && value.find('=') != std::string::npos) {
      changes[value.substr(0, value.find('='))] = value.substr(value.find('=') + 1);
    }
  }

  std::string why;
  if (!wine::haveWindowsProgram(why)) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }
  wine::WineDesktop desktop;
  if (!desktop.start(why, "800x600x24", wine::Sound::NullSink)) {
    std::fprintf(stderr, "no Wine desktop: %s\n", why.c_str());
    return 1;
  }
  const std::string folder = exe.substr(0, exe.rfind('/'));
  e2e::Launched demo;
  e2e::XWindow box;
  if (!desktop.launch(demo, exe, folder, changes) ||
      !e2e::waitForWindow(desktop.x(), e2e::kQuestionTitle, 60.0, box) ||
      !e2e::pressKey(desktop.x(), box.id, "Return")) {
    std::fprintf(stderr, "the demo did not start under Wine\n%s\n", demo.err().c_str());
    return 1;
  }

  // Both streams keep the wall clock's stamps, less a whole number of seconds. Deep input
  // queues, so that a busy encoder never makes the grabber or the sound wait; pictures
  // kept at the size bench_sync compares them at.
  const long base = long(std::floor(wallSeconds())) - 1;
  e2e::Launched recorder;
  const auto sound = desktop.sound().clientEnvironment();
  if (!recorder.startProgram(
          "ffmpeg",
          {"-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-thread_queue_size", "1024", "-f", "x11grab",
           "-draw_mouse", "0", "-framerate", grabRate, "-video_size", "800x600", "-i",
           desktop.x().display(), "-thread_queue_size", "1024", "-f", "pulse", "-sample_rate",
           "44100", "-channels", "2", "-i", "out.monitor", "-copyts", "-output_ts_offset",
           std::to_string(-base), "-vf", "scale=80:60:flags=area", "-c:v", "libx264rgb",
           "-preset", "ultrafast", "-qp", "0", "-threads", "4", "-c:a", "pcm_s16le", recording},
          ".", sound)) {
    std::fprintf(stderr, "could not start ffmpeg\n");
    return 1;
  }
  // Recording from the answer on: under Wine the music can start soon after the window.
  e2e::XWindow window;
  if (!e2e::waitForWindow(desktop.x(), e2e::kDemoTitle, 60.0, window)) {
    std::fprintf(stderr, "no demo window under Wine\n%s\n", demo.err().c_str());
    return 1;
  }
  const double started = wallSeconds();
  std::printf("recording clock: wall-clock seconds less %ld\n", base);
  // The latencies once the demo's stream plays (Wine opens it as the music starts).
  if (!desktop.sound().waitForStreams(1, 60.0)) {
    std::fprintf(stderr, "the demo plays no stream to the sound server\n%s\n", demo.err().c_str());
    return 1;
  }
  const auto inputs = testing_support::runCommand(
      "PULSE_SERVER=" + sound.at("PULSE_SERVER") +
      " pactl list sink-inputs | awk '/Buffer Latency|Sink Latency/ {printf \"sound server: %s latency %s %s\\n\", $1, $3, $4}'");
  std::fputs(inputs.out.c_str(), stdout);

  // The whole piece, or the stretch asked for; the moment the window goes, on the same clock.
  bool gone = false;
  while (wallSeconds() < started + seconds) {
    if (!demoWindowShown(desktop.x())) {
      gone = true;
      break;
    }
    pause(0.01);
  }
  const double goneAt = wallSeconds() - double(base);
  pause(0.5);
  if (recorder.pid() > 0) ::kill(recorder.pid(), SIGINT);
  int status = -1;
  // ffmpeg ends with 255 after an interrupt, the file complete.
  if (!recorder.waitExit(30.0, status) || (status != 0 && status != 255)) {
    std::fprintf(stderr, "ffmpeg failed (%d)\n%s\n", status, recorder.err().c_str());
    return 1;
  }
  demo.kill();
  if (!errors.empty()) std::ofstream(errors) << demo.err();
  if (gone) std::printf("gone %.3f\n", goneAt);
  return 0;
}
