// The instruments: each plays one note into a stereo buffer, adding to what is there.
#pragma once

#include <cstdint>

#include "tools/datagen/music/score.h"

namespace music {

// Plays note into left/right (which start at the note's first sample and hold frames samples);
// seed makes the note's noise its own.
using Voice = void (*)(const Note& note, uint32_t seed, float* left, float* right, int64_t frames);

// Sine kick with a falling pitch: normal, hard (driven), the intro's long pulse, soft.
void playKick(const Note& note, uint32_t seed, float* left, float* right, int64_t frames);
// Clap, hats, snare and shaker from filtered noise and metallic partials.
void playPercussion(const Note& note, uint32_t seed, float* left, float* right, int64_t frames);
// Saw bass with a sub sine through an enveloped low-pass filter.
void playBass(const Note& note, uint32_t seed, float* left, float* right, int64_t frames);
// Wide pad of detuned saws with a slow swell and a drifting filter.
void playPad(const Note& note, uint32_t seed, float* left, float* right, int64_t frames);
// Plucked pulse arpeggio.
void playArp(const Note& note, uint32_t seed, float* left, float* right, int64_t frames);
// Lead synth (kind 0: saw lead with vibrato; kind 1: bell-like pluck).
void playLead(const Note& note, uint32_t seed, float* left, float* right, int64_t frames);
// Crash, noise riser and the sub impact.
void playEffect(const Note& note, uint32_t seed, float* left, float* right, int64_t frames);

}  // namespace music
