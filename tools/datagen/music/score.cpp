// The score of every instrument, bar by bar through the sections.
#include "tools/datagen/music/score.h"

#include <algorithm>

#include "tools/datagen/music/arrangement.h"

namespace music {

namespace {

// First beat of a bar.
double barBeat(int bar) { return static_cast<double>(bar * kBeatsPerBar); }

// Section of a bar, as an enum.
Section sectionOf(int bar) { return sectionAtBar(bar).section; }

// Keeps a list in time order (instruments add layers per bar).
void sortByTime(std::vector<Note>& notes) {
  // renderStem in mixdown.cpp stops at the first note past the end of the render and seeds each
  // voice from the note's place in the list. Time order therefore matters, and the stable sort
  // keeps notes on the same beat in the order they were added, so their seeds do not shift.
  std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.beat < b.beat; });
}

// A ramp from a to b over the bars of the section holding bar.
float sectionRamp(int bar, float a, float b) {
  const int bars = sectionBars(bar);
  // Dividing by bars - 1 makes the section's last bar reach b exactly: in the 8-bar intro, bar 0
  // gives t = 0 and bar 7 gives t = 1. A one-bar section would divide by zero, so it stays at a.
  const float t = bars > 1 ? static_cast<float>(barInSection(bar)) / static_cast<float>(bars - 1) : 0.0f;
  return a + (b - a) * t;
}

}  // namespace

// One pulse per bar in the intro, four to the floor in the driving sections.
std::vector<Note> scoreKick() {
  // This list is returned unsorted, so each case has to add its notes in time order. DuckEnvelope
  // walks the same list to duck the other instruments, scaling its depth by velocity and kind, so
  // a change here also changes how far the mix is pushed down.
  std::vector<Note> notes;
  for (int bar = 0; bar < kLastBar; ++bar) {
    const double b = barBeat(bar);
    const int inSection = barInSection(bar);
    switch (sectionOf(bar)) {
      case Section::Intro:
        notes.push_back({b, 4, 0, 0.5f + 0.03f * inSection, 0, 0, kKickPulse});
        break;
      case Section::Build:
      case Section::Tunnel:
        for (int beat = 0; beat < 4; ++beat) notes.push_back({b + beat, 1, 0, 0.9f, 0, 0, kKickNormal});
        break;
      case Section::Breakdown:
        // Pulses fall in bars 0, 2 and 4 of the section; the last two bars stay free of kicks
        // while the snare roll of scorePercussion builds.
        if (inSection % 2 == 0 && inSection < 6) notes.push_back({b, 4, 0, 0.45f, 0, 0, kKickPulse});
        break;
      case Section::Drive:
        // The last bar drops out before the rings hit.
        if (inSection < sectionBars(bar) - 1) {
          for (int beat = 0; beat < 4; ++beat) notes.push_back({b + beat, 1, 0, 0.95f, 0, 0, kKickNormal});
        }
        break;
      case Section::Rings:
        for (int beat = 0; beat < 4; ++beat) notes.push_back({b + beat, 1, 0, 1.0f, 0, 0, kKickHard});
        break;
      case Section::Greetings:
        notes.push_back({b, 1, 0, 0.8f, 0, 0, kKickSoft});
        notes.push_back({b + 2, 1, 0, 0.75f, 0, 0, kKickSoft});
        // Every second bar adds a pickup half a beat before the next bar. It comes after the kick
        // on b + 2, which keeps the list in order.
        if (inSection % 2 == 1) notes.push_back({b + 3.5, 0.5, 0, 0.5f, 0, 0, kKickSoft});
        break;
      case Section::Outro:
        // The last pulse is in bar 106, at beat 424 or about 181.7 s, just before the closing fade
        // starts at 182 s.
        if (inSection < 9) notes.push_back({b, 4, 0, 0.6f, 0, 0, kKickPulse});
        break;
    }
  }
  return notes;
}

// Claps on 2 and 4, hats and shakers, rolls into the big changes.
std::vector<Note> scorePercussion() {
  std::vector<Note> notes;
  for (int bar = 0; bar < kLastBar; ++bar) {
    const double b = barBeat(bar);
    const int inSection = barInSection(bar);
    const int bars = sectionBars(bar);
    // The helpers below each append a whole bar of one layer, so layers overlap in time and the
    // list is out of order until the sort at the end.
    auto clapsOnTwoAndFour = [&](float velocity) {
      notes.push_back({b + 1, 0.5, 0, velocity, 0.05f, 0, kClap});
      notes.push_back({b + 3, 0.5, 0, velocity, -0.05f, 0, kClap});
    };
    auto sixteenthHats = [&](float accent, float ghost) {
      for (int s = 0; s < 16; ++s) {
        // Step 2 of each group of four lies half a beat after the beat: s = 2, 6, 10 and 14 land
        // on b + 0.5, 1.5, 2.5 and 3.5 and get the accent.
        const bool offbeat = s % 4 == 2;
        notes.push_back({b + s * 0.25, 0.25, 0, offbeat ? accent : ghost, s % 2 ? 0.3f : -0.2f, 0.7f, kClosedHat});
      }
    };
    auto offbeatOpenHats = [&](float velocity) {
      for (int beat = 0; beat < 4; ++beat) notes.push_back({b + beat + 0.5, 0.5, 0, velocity, 0.15f, 0.6f, kOpenHat});
    };
    // The last beat of each 8-bar phrase of the driving sections rolls into the next phrase.
    const Section section = sectionOf(bar);
    const bool driving = section == Section::Tunnel || section == Section::Drive || section == Section::Rings;
    // A section's last bar is left out because the next section makes its own entrance. With the
    // present lengths the roll falls in bars 23 and 31 of the track for the tunnel, 49 and 57 for
    // the drive, and 73 for the rings.
    if (driving && inSection % 8 == 7 && inSection != bars - 1) {
      for (int s = 0; s < 4; ++s) notes.push_back({b + 3 + s * 0.25, 0.25, 0, 0.35f + 0.1f * s, 0.1f * (s - 1.5f), 0, kSnare});
    }
    switch (section) {
      case Section::Intro:
        if (inSection >= 4) {
          for (int s = 0; s < 16; ++s) {
            // The base level climbs from 0.08 in the section's fifth bar to 0.20 in its eighth,
            // with 0.06 more on the off-beats.
            notes.push_back({b + s * 0.25, 0.25, 0, 0.08f + 0.04f * (inSection - 4) + (s % 4 == 2 ? 0.06f : 0.0f),
                             0.4f, 0.5f, kShaker});
          }
        }
        break;
      case Section::Build:
        for (int beat = 0; beat < 4; ++beat) notes.push_back({b + beat + 0.5, 0.25, 0, 0.5f, 0.2f, 0.6f, kClosedHat});
        if (inSection >= 4) clapsOnTwoAndFour(0.55f + 0.08f * (inSection - 4));
        break;
      case Section::Tunnel:
        clapsOnTwoAndFour(0.85f);
        sixteenthHats(0.6f, 0.28f);
        if (inSection >= 8) offbeatOpenHats(0.35f);
        break;
      case Section::Breakdown:
        if (inSection >= 2 && inSection < 6) {
          for (int beat = 0; beat < 4; ++beat) notes.push_back({b + beat + 0.5, 0.25, 0, 0.25f, 0.3f, 0.4f, kShaker});
        }
        if (inSection == bars - 2) {  // snare roll into the drive: eighths, then sixteenths
          for (int s = 0; s < 8; ++s) notes.push_back({b + s * 0.5, 0.5, 0, 0.3f + 0.03f * s, 0, 0, kSnare});
        }
        if (inSection == bars - 1) {
          // Velocity runs from 0.5 to 0.95 here, carrying on from the eighths of the bar before,
          // which end at 0.51.
          for (int s = 0; s < 16; ++s) notes.push_back({b + s * 0.25, 0.25, 0, 0.5f + 0.03f * s, 0, 0, kSnare});
        }
        break;
      case Section::Drive:
        if (inSection == bars - 1) {  // the break before the rings: claps only, thinning out
          notes.push_back({b + 1, 0.5, 0, 0.7f, 0, 0, kClap});
          // Leaves the switch, not just the if, so none of the regular layers below sound in this
          // bar; scoreKick and scoreBass are silent in it too.
          break;
        }
        clapsOnTwoAndFour(0.9f);
        sixteenthHats(0.65f, 0.3f);
        offbeatOpenHats(0.4f);
        if (inSection % 4 == 3) notes.push_back({b + 3.75, 0.25, 0, 0.6f, -0.2f, 0, kClap});
        break;
      case Section::Rings:
        clapsOnTwoAndFour(1.0f);
        notes.push_back({b + 1, 0.5, 0, 0.5f, 0, 0, kSnare});
        notes.push_back({b + 3, 0.5, 0, 0.5f, 0, 0, kSnare});
        sixteenthHats(0.7f, 0.35f);
        offbeatOpenHats(0.45f);
        break;
      case Section::Greetings:
        clapsOnTwoAndFour(0.6f);
        for (int s = 0; s < 8; ++s) notes.push_back({b + s * 0.5, 0.5, 0, s % 2 ? 0.45f : 0.25f, 0.25f, 0.8f, kClosedHat});
        for (int s = 0; s < 16; ++s) notes.push_back({b + s * 0.25, 0.25, 0, s % 4 == 2 ? 0.3f : 0.15f, -0.4f, 0.8f, kShaker});
        break;
      case Section::Outro:
        if (inSection < 4) {
          // The four bars scale by 1, 0.78, 0.56 and 0.34; the limit of four bars keeps the factor
          // positive.
          const float fade = 1.0f - 0.22f * inSection;
          for (int beat = 0; beat < 4; ++beat) {
            notes.push_back({b + beat + 0.5, 0.25, 0, 0.4f * fade, 0.2f, 0.6f, kClosedHat});
          }
        }
        break;
    }
  }
  sortByTime(notes);
  return notes;
}

// Off-beat and rolling sixteenth bass on the chord roots; long notes in the quiet parts.
std::vector<Note> scoreBass() {
  std::vector<Note> notes;
  for (int bar = 0; bar < kLastBar; ++bar) {
    const double b = barBeat(bar);
    const int inSection = barInSection(bar);
    const int root = chordAtBar(bar).root;
    auto rolling = [&](float velocity, float tone, int kind) {
      for (int beat = 0; beat < 4; ++beat) {
        // Starting at 1 leaves the first sixteenth of every beat empty, which is where the kick of
        // these sections falls.
        for (int s = 1; s < 4; ++s) {
          // Only the bar's final sixteenth jumps an octave: over the A minor chord, root 45
          // becomes 57 at b + 3.75.
          const int pitch = (s == 3 && beat == 3) ? root + 12 : root;
          notes.push_back({b + beat + s * 0.25, 0.2, pitch, velocity * (s == 2 ? 1.0f : 0.8f), 0, tone, kind});
        }
      }
    };
    switch (sectionOf(bar)) {
      case Section::Intro:
        break;
      case Section::Build:
        for (int beat = 0; beat < 4; ++beat) {
          notes.push_back({b + beat + 0.5, 0.4, root, 0.8f, 0, sectionRamp(bar, 0.2f, 0.5f), 0});
        }
        break;
      case Section::Tunnel:
        // The tone rises from 0.5 to 0.64 over eight bars and then starts again, in step with the
        // 8-bar chord cycle.
        rolling(0.85f, 0.5f + 0.02f * (inSection % 8), 0);
        break;
      case Section::Breakdown:
        // A chord lasts two bars from the section's start, so one note on each even bar covers it;
        // 7.5 of the 8 beats leaves a short gap before the next root.
        if (inSection % 2 == 0) notes.push_back({b, 7.5, root - 12, 0.7f, 0, 0.15f, 1});
        break;
      case Section::Drive:
        if (inSection < sectionBars(bar) - 1) rolling(0.9f, 0.65f, 0);
        break;
      case Section::Rings:
        rolling(0.85f, 0.7f, 2);
        break;
      case Section::Greetings:
        for (int beat = 0; beat < 4; ++beat) {
          notes.push_back({b + beat + 0.5, 0.3, beat % 2 ? root + 12 : root, 0.7f, 0, 0.45f, 0});
        }
        break;
      case Section::Outro:
        if (inSection < 8 && inSection % 2 == 0) notes.push_back({b, 7.5, root - 12, 0.6f, 0, 0.1f, 1});
        break;
    }
  }
  return notes;
}

// The chords, held two bars each.
std::vector<Note> scorePad() {
  std::vector<Note> notes;
  // Stepping by two meets every chord change only because all sections start on an even bar. An
  // odd firstBar in kSections would put the pad out of step with chordAtBar. Ramps are sampled on
  // even bars too, so the intro's tone stops at 6/7 of its range, about 0.36.
  for (int bar = 0; bar < kLastBar; bar += 2) {
    float level = 0.5f;
    float tone = 0.4f;
    switch (sectionOf(bar)) {
      case Section::Intro: level = 0.5f; tone = sectionRamp(bar, 0.15f, 0.4f); break;
      case Section::Build: level = 0.55f; tone = 0.45f; break;
      case Section::Tunnel: level = 0.45f; tone = 0.5f; break;
      case Section::Breakdown: level = 1.0f; tone = sectionRamp(bar, 0.3f, 0.8f); break;
      case Section::Drive: level = 0.5f; tone = 0.55f; break;
      case Section::Rings: level = 0.4f; tone = 0.5f; break;
      case Section::Greetings: level = 0.65f; tone = 0.7f; break;
      case Section::Outro: level = 0.85f; tone = sectionRamp(bar, 0.5f, 0.15f); break;
    }
    const Chord& chord = chordAtBar(bar);
    // Cuts the chord at the section's end. The 11-bar outro needs this: at bar 108 the sum is 98 +
    // 11 - 108 = 1, so the last chord holds 4 beats instead of 8.
    const int bars = std::min(2, sectionAtBar(bar).firstBar + sectionBars(bar) - bar);
    for (int i = 0; i < 4; ++i) {
      notes.push_back({barBeat(bar), bars * 4.0, chord.voicing[i], level, -0.6f + 0.4f * i, tone, 0});
    }
  }
  return notes;
}

// Chord tones in eighths or sixteenths, brighter as the piece opens up.
std::vector<Note> scoreArp() {
  std::vector<Note> notes;
  // Chord tones climbing and falling over two octaves.
  static constexpr int kPattern[16] = {0, 1, 2, 4, 3, 2, 1, 2, 0, 2, 4, 5, 4, 2, 1, 3};
  for (int bar = 0; bar < kLastBar; ++bar) {
    const double b = barBeat(bar);
    const int inSection = barInSection(bar);
    const Chord& chord = chordAtBar(bar);
    // Indices 0 to 2 pick the three lowest voicing notes and each further three go up an octave.
    // The fourth voicing note is skipped, being the first one an octave higher. For A minor,
    // indices 0 to 5 give 69, 72, 76, 81, 84 and 88.
    auto tone = [&](int index) { return chord.voicing[index % 3] + 12 + 12 * (index / 3); };
    auto play = [&](double step, float velocity, float brightness, int transpose) {
      // A step of 0.25 plays all 16 pattern entries in a bar; a step of 0.5 plays 8, so eighths
      // use only the first half of the pattern.
      const int count = static_cast<int>(4.0 / step);
      for (int s = 0; s < count; ++s) {
        // The exact comparison with 0.5 works because steps of 0.25 and 0.5 have exact binary
        // values; a step such as a third of a beat could miss the accent.
        const float accent = (s * step - static_cast<int>(s * step)) == 0.5 ? 1.0f : 0.8f;
        notes.push_back({b + s * step, step * 0.8, tone(kPattern[s % 16]) + transpose, velocity * accent,
                         s % 2 ? 0.5f : -0.5f, brightness, 0});
      }
    };
    switch (sectionOf(bar)) {
      case Section::Intro: play(0.5, 0.3f, sectionRamp(bar, 0.05f, 0.3f), -12); break;
      case Section::Build: play(0.25, 0.5f, sectionRamp(bar, 0.2f, 0.55f), -12); break;
      case Section::Tunnel: play(0.25, 0.55f, 0.45f + 0.04f * (inSection % 8), 0); break;
      case Section::Breakdown:
        if (inSection >= 4) play(0.5, 0.35f, 0.3f, 0);
        break;
      case Section::Drive: play(0.25, 0.55f, 0.7f, 0); break;
      case Section::Rings: play(0.25, 0.5f, 0.6f, -12); break;
      case Section::Greetings: play(0.5, 0.55f, 0.85f, 12); break;
      case Section::Outro:
        if (inSection < 8) play(0.5, 0.45f * (1.0f - inSection * 0.1f), 0.4f, 0);
        break;
    }
  }
  return notes;
}

// The melody, in the sections that carry it.
std::vector<Note> scoreLead() {
  std::vector<Note> notes;
  // The melody over the bars [first, first + bars) of a section, phrase by phrase.
  auto melody = [&](int first, int bars, float velocity, float tone, int transpose, int kind) {
    for (int phrase = 0; phrase < bars; phrase += 8) {
      for (const MelodyNote& m : kMelody) {
        // Ends a phrase that the section cuts short, and relies on kMelody being in beat order:
        // with 4 bars left, notes from beat 16 on are dropped.
        if (m.beat >= (bars - phrase) * 4.0) break;
        notes.push_back({barBeat(first + phrase) + m.beat, m.length * 0.92, m.pitch + transpose, velocity, 0, tone, kind});
      }
    }
  };
  for (const SectionSpan& span : kSections) {
    const int bars = sectionBars(span.firstBar);
    // The melody is written over the 8-bar chord cycle, which restarts with each section, so every
    // entry must lie a multiple of 8 bars after firstBar or the tune will clash with the chords.
    // Intro and build have no lead.
    switch (span.section) {
      case Section::Tunnel: melody(span.firstBar + 8, 8, 0.45f, 0.4f, -12, 0); break;
      case Section::Breakdown: melody(span.firstBar, bars, 0.7f, 0.5f, 0, 0); break;
      case Section::Drive: melody(span.firstBar + 8, 16, 0.75f, 0.75f, 0, 0); break;
      case Section::Rings: melody(span.firstBar + 8, 8, 0.6f, 0.6f, -12, 0); break;
      case Section::Greetings: melody(span.firstBar, bars, 0.6f, 0.8f, 12, 1); break;
      case Section::Outro: melody(span.firstBar, 8, 0.5f, 0.35f, 0, 0); break;
      default: break;
    }
  }
  sortByTime(notes);
  return notes;
}

// Crashes, risers and sub impacts that mark the section changes.
std::vector<Note> scoreEffects() {
  std::vector<Note> notes;
  // These bar numbers repeat firstBar values from kSections by hand, so moving a section means
  // changing them here as well, along with the impacts and risers below.
  for (int bar : {8, 16, 42, 66, 82}) notes.push_back({barBeat(bar), 8, 0, bar == 66 ? 1.0f : 0.7f, 0, 0, kCrash});
  // A lighter crash opens every later phrase of the drive and the rings.
  for (int bar : {24, 50, 58, 74}) notes.push_back({barBeat(bar), 8, 0, 0.4f, 0, 0, kCrash});
  for (int bar : {42, 66}) notes.push_back({barBeat(bar), 4, 0, 1.0f, 0, 0, kImpact});
  // Rising noise into the drive and the rings.
  notes.push_back({barBeat(40), 8, 0, 0.6f, 0, 0, kRiser});
  // Each riser's length ends it on a section start: bar 64 plus 8 beats is bar 66, the rings.
  notes.push_back({barBeat(64), 8, 0, 0.7f, 0, 0, kRiser});
  notes.push_back({barBeat(15), 4, 0, 0.35f, 0, 0, kRiser});
  // The notes were added by kind, with bar 15 last. Unsorted, a 30 s render would stop at the
  // crash of bar 42 and lose the riser at about 25.7 s.
  sortByTime(notes);
  return notes;
}

}  // namespace music
