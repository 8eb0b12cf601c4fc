// The composition: the sections laid against the demo's schedule, the chords and the melody.
//
// Everything is counted in beats at the demo's tempo (services/tempo.h: 140 BPM) with beat 0 at 0 s;
// one beat is exactly 18900 samples at 44100 Hz. Each section starts on the bar nearest to the
// scene cut it carries, so that the change is heard where the picture changes.
#pragma once

#include <array>
#include <cstdint>

#include "services/tempo.h"

namespace music {

constexpr int kSampleRate = 44100;
constexpr double kBeatSeconds = 60.0 / services::kBeatsPerMinute;
constexpr int64_t kSamplesPerBeat = 18900;  // 44100 * 60 / 140
static_assert(kSamplesPerBeat * services::kBeatsPerMinute == kSampleRate * 60.0,
              "a beat is whole samples");
constexpr int kBeatsPerBar = 4;
constexpr double kTrackSeconds = 191.0;     // a little past the end of the schedule
constexpr double kFadeStartSeconds = 182.0;
constexpr double kFadeEndSeconds = 186.0;

enum class Section { Intro, Build, Tunnel, Breakdown, Drive, Rings, Greetings, Outro };

// One section of the track: where it starts and the scene cut it answers.
struct SectionSpan {
  Section section;
  int firstBar;
  double cutSeconds;  // the schedule's time the section lines up with
};

// The sections in order; each lasts until the next one's first bar.
constexpr std::array<SectionSpan, 8> kSections = {{
    {Section::Intro, 0, 0.0},
    {Section::Build, 8, 13.752},
    {Section::Tunnel, 16, 27.4168},
    {Section::Breakdown, 34, 58.243},
    {Section::Drive, 42, 72.0},
    {Section::Rings, 66, 113.146},
    {Section::Greetings, 82, 140.548},
    {Section::Outro, 98, 168.0},
}};

// Bars from the start of the track to the end of the fade.
constexpr int kLastBar = 109;

// The section a bar belongs to.
const SectionSpan& sectionAtBar(int bar);

// The bar's position inside its section (0 for the section's first bar).
int barInSection(int bar);

// The number of bars the section of this bar lasts.
int sectionBars(int bar);

// A chord: its bass root and the pad's voicing, MIDI note numbers.
struct Chord {
  int root;
  std::array<int, 4> voicing;
};

// The chord that sounds in a bar (two bars per chord, Am F Dm E from each section's start).
const Chord& chordAtBar(int bar);

// One note of the melody: its start and length in beats within the 8-bar phrase, MIDI pitch.
struct MelodyNote {
  double beat;
  double length;
  int pitch;
};

// The 8-bar melody over the progression.
extern const std::array<MelodyNote, 30> kMelody;

// Seconds of a position in beats.
constexpr double beatsToSeconds(double beats) { return beats * kBeatSeconds; }

// Sample index of a position in beats.
int64_t beatsToSample(double beats);

// Frequency in Hz of a MIDI note number.
double midiToHz(double note);

}  // namespace music
