// How evenly the music clock steps from frame to frame, against a clock that moves only
// when the device takes a buffer. For each frame: (clock step - wall-clock step); the
// spread of that over a few seconds, for two frame rates. Ours must be 10 times more even:
// the music layer's smoothed clock, and the demo's clock as the loop drives it (leading
// by the frame time it measures at every swap).
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "audio/music.h"
#include "services/music_clock.h"
#include "tests/support/tone_writer.h"

namespace {
double wallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct Spread {
  double deviation = 0;  // standard deviation, ms
  double worst = 0;      // largest absolute value, ms
};

// Spread of (clock step - wall step) over a series of frames, in milliseconds.
Spread spreadOf(const std::vector<double>& clock, const std::vector<double>& wall) {
  std::vector<double> error;
  for (size_t i = 1; i < clock.size(); ++i) {
    error.push_back((clock[i] - clock[i - 1]) - (wall[i] - wall[i - 1]) * 1000.0);
  }
  double mean = 0;
  for (double e : error) mean += e;
  mean /= static_cast<double>(error.size());
  Spread s;
  for (double e : error) {
    s.deviation += (e - mean) * (e - mean);
    s.worst = std::max(s.worst, std::abs(e));
  }
  s.deviation = std::sqrt(s.deviation / static_cast<double>(error.size()));
  return s;
}

// Sleeps one frame period from now.
void waitFrame(double period) {
  std::this_thread::sleep_until(std::chrono::steady_clock::now() +
                                std::chrono::duration<double>(period));
}

// The demo's clock for 4 s after it settled, a swap told every frame: its readings in ms.
void demoClock(double period, std::vector<double>& readings, std::vector<double>& wall) {
  services::playMusic();
  const double start = wallSeconds();
  while (wallSeconds() - start < 4.5) {
    services::pictureShown();
    const double now = wallSeconds();
    const double reading = services::musicTime() * 1000.0;
    if (now - start > 0.5) {
      wall.push_back(now);
      readings.push_back(reading);
    }
    waitFrame(period);
  }
}
}  // namespace

int main() {
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card needed; a real one if asked for
  // A tone in place of the track, where the demo's clock looks for it.
  const std::filesystem::path folder = "/tmp/zentrivo-bench-clock";
  std::filesystem::create_directories(folder / "data");
  const std::string path = (folder / "data/RKV - Velmora (Ztv Democut).ogg").string();
  if (!testing_support::writeToneOgg(path.c_str(), 12.0)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  if (!audio::init(44100)) {
    std::fprintf(stderr, "no audio device: the silent clock has nothing to smooth\n");
    return 1;
  }
  audio::Stream* stream = audio::openStream(path.c_str());
  if (stream == nullptr) return 1;

  std::printf("frame period | frames | ours: sd / worst (ms) | demo clock, led: sd / worst | callback clock: sd / worst (ms) | ratio (sd) | device rate\n");
  bool even = true;
  for (double period : {0.0167, 0.004}) {
    audio::playStream(0, stream);
    audio::setStreamTime(stream, 0);
    std::vector<double> ours, raw, wall;
    const double start = wallSeconds();
    while (wallSeconds() - start < 4.5) {
      const double now = wallSeconds();
      const int smooth = audio::streamTimeMs(stream);
      const int callback = audio::rawDeviceTimeMs(stream);
      if (now - start > 0.5) {  // after the clock has settled on the device
        wall.push_back(now);
        ours.push_back(smooth);
        raw.push_back(callback);
      }
      waitFrame(period);
    }
    const Spread a = spreadOf(ours, wall);
    const Spread b = spreadOf(raw, wall);
    // How fast the device (and so the clock) runs against the wall clock.
    const double rate = (ours.back() - ours.front()) / ((wall.back() - wall.front()) * 1000.0);

    std::filesystem::current_path(folder);
    services::startMusic();  // the demo's clock opens the tone in place of the track
    std::vector<double> led, ledWall;
    demoClock(period, led, ledWall);
    const Spread c = spreadOf(led, ledWall);
    stream = audio::openStream(path.c_str());  // back to the layer's own stream
    if (stream == nullptr) return 1;

    const double ratio = b.deviation / std::max(std::max(a.deviation, c.deviation), 1e-9);
    std::printf("%9.1f ms | %6zu | %8.3f / %6.2f | %12.3f / %6.2f | %14.3f / %6.2f | %6.1f | %+.2f%% of real time\n",
                period * 1000.0, ours.size(), a.deviation, a.worst, c.deviation, c.worst,
                b.deviation, b.worst, ratio, (rate - 1.0) * 100.0);
    even = even && ratio >= 10.0;
  }
  audio::shutdown();
  std::filesystem::remove_all(folder);
  std::printf(even ? "ours is at least 10 times more even\n" : "NOT 10 times more even\n");
  return even ? 0 : 1;
}
