// The music clock: the track through the music layer, or a manual clock.
#include "services/music_clock.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "audio/music.h"
#include "platform/end_run.h"

namespace services {

namespace {
const char* const kMusicPath = "data/RKV - Velmora (Ztv Democut).ogg";

constexpr double kLongestFrame = 0.25;  // a longer gap between swaps is no frame (start-up, minimised)
constexpr int kFrames = 15;             // the lead is the median of the last this many frames

audio::Stream* musicStream = nullptr;
bool manual = false;
double manualTime = 0.0;
double lastSwap = -1.0;               // seconds, steady clock; -1: no swap yet in this pass
std::array<double, kFrames> frames{};  // the last times from one swap to the next
int frameCount = 0;                    // frames measured in this pass

double secondsNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void startMusic() {
  if (manual) return;
  audio::init(44100);
  musicStream = audio::openStream(kMusicPath);
  if (musicStream == nullptr) {
    std::FILE* probe = std::fopen(kMusicPath, "rb");
    if (probe == nullptr) platform::endRun(1, stderr, "File %s not found!\n", kMusicPath);
    std::fclose(probe);
    platform::endRun(1, stderr, "File %s is not an Ogg Vorbis stream!\n", kMusicPath);
  }
  audio::setVolume(0, 0);
}

void playMusic() { playMusicFrom(0.0); }

void playMusicFrom(double seconds) {
  if (manual) {
    manualTime = seconds;
    return;
  }
  audio::playStream(0, musicStream);
  audio::setStreamTime(musicStream, static_cast<int>(seconds * 1000.0));
  lastSwap = -1.0;
  frameCount = 0;
}

double musicTime() {
  if (manual) return manualTime;
  return audio::streamTimeMs(musicStream) * 0.001;
}

void pictureShown() {
  if (manual) return;
  const double now = secondsNow();
  const double frame = now - lastSwap;
  const bool first = lastSwap < 0.0;
  lastSwap = now;
  if (first || frame > kLongestFrame) return;
  // The median: a single slow frame (a scene's first, while the renderer compiles its
  // shaders) does not move the lead.
  frames[frameCount++ % kFrames] = frame;
  std::array<double, kFrames> sorted = frames;
  const int count = std::min(frameCount, kFrames);
  std::nth_element(sorted.begin(), sorted.begin() + count / 2, sorted.begin() + count);
  audio::setLead(musicStream, sorted[count / 2]);
}

void setManualMusicTime(double seconds) {
  manual = true;
  manualTime = seconds;
}

void endManualMusicTime() { manual = false; }

}  // namespace services
