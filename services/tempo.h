// The tempo of the music: the generator writes the track at it (tools/datagen/music) and
// the scenes that move on the beat (intro, ring) keep time with it.
#pragma once

namespace services {

constexpr double kBeatsPerMinute = 140.0;

// Length in seconds of a cycle of the given number of beats.
inline float beatCycleSeconds(float cycleBeats) {
  return static_cast<float>(60.0 / (kBeatsPerMinute / static_cast<double>(cycleBeats)));
}

}  // namespace services
