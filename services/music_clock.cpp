// The music clock: the track through the music layer, or a manual clock.
#include "services/music_clock.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "audio/music.h"
#include "audio/track_check.h"
#include "platform/end_run.h"
#include "services/data_file.h"

namespace services {

namespace {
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

void checkTrack(double pieceSeconds) {
  const audio::TrackCheck check = audio::checkTrack(kMusicPath);
  if (!check.opened) return;
  char said[2][300] = {"", ""};
  if (check.damagedAt >= 0.0) {
    std::snprintf(said[0], sizeof said[0],
                  "Warning: the music %s is damaged at %.3f s (it does not decode there).\n",
                  kMusicPath, check.damagedAt);
  }
  if (check.seconds < pieceSeconds) {
    std::snprintf(said[1], sizeof said[1],
                  "Warning: the music %s ends at %.3f s, before the piece's end at %.1f s: "
                  "the file is cut short.\n",
                  kMusicPath, check.seconds, pieceSeconds);
  }
  if (said[0][0] == '\0' && said[1][0] == '\0') return;
  platform::writeEndingMessage(stderr, "%s%sThe piece plays what there is.\n", said[0], said[1]);
}

void startMusic() {
  if (manual) return;
  audio::init(44100);
  endRunUnlessReadable(kMusicPath);
  musicStream = audio::openStream(kMusicPath);
  if (musicStream == nullptr) {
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
