// The score: the arrangement turned into a list of notes for each instrument.
#pragma once

#include <vector>

namespace music {

// One note (or drum hit) of an instrument; times in beats from the start of the track.
struct Note {
  double beat;
  double length;
  int pitch;        // MIDI note number (drums: unused)
  float velocity;   // 0..1
  float pan;        // −1 left .. 1 right
  float tone;       // brightness, 0 dark .. 1 open
  int kind;         // the instrument's variant (drum type, kick weight...)
};

// Kick variants.
enum KickKind { kKickNormal, kKickHard, kKickPulse, kKickSoft };
// Percussion variants.
enum PercKind { kClap, kClosedHat, kOpenHat, kSnare, kShaker };
// Effect variants.
enum FxKind { kRiser, kCrash, kImpact };

// Note lists, in time order, one per instrument.
std::vector<Note> scoreKick();
std::vector<Note> scorePercussion();
std::vector<Note> scoreBass();
std::vector<Note> scorePad();
std::vector<Note> scoreArp();
std::vector<Note> scoreLead();
std::vector<Note> scoreEffects();

}  // namespace music
