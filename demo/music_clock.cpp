// The music clock: the track through the music layer, or a manual clock.
#include "demo/music_clock.h"

#include <cstdio>
#include <cstdlib>

#include "audio/music.h"

namespace {
const char* const kMusicPath = "data/RKV - Velmora (Ztv Democut).ogg";

audio::Stream* musicStream = nullptr;
// Once set it is never cleared; while it holds, musicStream is neither opened nor read.
bool manual = false;
double manualTime = 0.0;
}  // namespace

void startMusic() {
  if (manual) return;
  audio::init(44100);
  musicStream = audio::openStream(kMusicPath);
  if (musicStream == nullptr) {
    // A null stream does not say why, so a plain open decides between the two messages; both end
    // with status 1.
    std::FILE* probe = std::fopen(kMusicPath, "rb");
    if (probe == nullptr) {
      std::fprintf(stderr, "File %s not found!\n", kMusicPath);
    } else {
      std::fclose(probe);
      std::fprintf(stderr, "File %s is not an Ogg Vorbis stream!\n", kMusicPath);
    }
    std::exit(1);
  }
  audio::setVolume(0, 0);
}

void playMusic() {
  if (manual) {
    manualTime = 0.0;
    return;
  }
  audio::playStream(0, musicStream);
  audio::setStreamTime(musicStream, 0);
}

double musicTime() {
  if (manual) return manualTime;
  return audio::streamTimeMs(musicStream) * 0.001;
}

// Call before startMusic to keep the audio closed; a later playMusic puts the time back to 0.
void setManualMusicTime(double seconds) {
  manual = true;
  manualTime = seconds;
}
