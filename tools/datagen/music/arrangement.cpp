// The composition: sections, chords and melody of the track.
#include "tools/datagen/music/arrangement.h"

#include <cmath>

namespace music {

namespace {

// A minor: i - VI - iv - V, the major fifth giving the turn back its pull.
constexpr std::array<Chord, 4> kProgression = {{
    {45, {57, 60, 64, 69}},  // Am
    {41, {57, 60, 65, 69}},  // F
    {38, {57, 62, 65, 69}},  // Dm
    {40, {56, 59, 64, 68}},  // E
}};

// Index of the section that holds the bar.
int sectionIndex(int bar) {
  int index = 0;
  for (int i = 0; i < static_cast<int>(kSections.size()); ++i) {
    if (bar >= kSections[i].firstBar) index = i;
  }
  return index;
}

}  // namespace

const std::array<MelodyNote, 30> kMelody = {{
    // Am
    {0.0, 1.5, 76}, {1.5, 0.5, 74}, {2.0, 1.0, 72}, {3.0, 1.0, 76},
    {4.0, 2.0, 81}, {6.0, 1.0, 79}, {7.0, 1.0, 76},
    // F
    {8.0, 1.5, 77}, {9.5, 0.5, 76}, {10.0, 1.0, 72}, {11.0, 1.0, 69},
    {12.0, 2.5, 72}, {14.5, 0.5, 74}, {15.0, 1.0, 76},
    // Dm
    {16.0, 1.5, 77}, {17.5, 0.5, 76}, {18.0, 1.0, 74}, {19.0, 1.0, 77},
    {20.0, 2.0, 81}, {22.0, 1.0, 84}, {23.0, 1.0, 81},
    // E
    {24.0, 1.5, 80}, {25.5, 0.5, 81}, {26.0, 1.0, 83}, {27.0, 1.0, 80},
    {28.0, 1.0, 76}, {29.0, 0.5, 74}, {29.5, 0.5, 72}, {30.0, 0.5, 71}, {30.5, 1.5, 76},
}};

// The section that holds the bar.
const SectionSpan& sectionAtBar(int bar) { return kSections[sectionIndex(bar)]; }

// Bars since the section began.
int barInSection(int bar) { return bar - sectionAtBar(bar).firstBar; }

// Length of the bar's section in bars (the outro runs to the end of the fade).
int sectionBars(int bar) {
  const int index = sectionIndex(bar);
  const int next = index + 1 < static_cast<int>(kSections.size()) ? kSections[index + 1].firstBar : kLastBar;
  return next - kSections[index].firstBar;
}

// Every section starts its progression on the tonic.
const Chord& chordAtBar(int bar) { return kProgression[(barInSection(bar) / 2) % 4]; }

// Beats to samples, rounded to the nearest sample.
int64_t beatsToSample(double beats) { return std::llround(beats * static_cast<double>(kSamplesPerBeat)); }

// Equal temperament around A4 = 440 Hz.
double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

}  // namespace music
