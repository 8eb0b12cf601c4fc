// Placeholder until the audio layer lands: a manual clock only.
#include "demo/music_clock.h"

namespace {
double manualTime = 0.0;
}

void startMusic() {}
void playMusic() { manualTime = 0.0; }
double musicTime() { return manualTime; }
void setManualMusicTime(double seconds) { manualTime = seconds; }
