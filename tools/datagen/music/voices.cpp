// The instruments of the track, each synthesized from oscillators, noise and filters.
#include "tools/datagen/music/voices.h"

#include <algorithm>
#include <cmath>

#include "tools/datagen/music/arrangement.h"
#include "tools/datagen/music/dsp.h"

namespace music {

namespace {

// A floating-point rate makes i / kRate in the sample loops a fractional time in seconds instead
// of an integer division.
constexpr double kRate = kSampleRate;

// Number of samples of a duration in seconds, bounded by what the buffer holds.
int64_t lengthFor(double seconds, int64_t frames) {
  // The fraction of a sample is dropped. When frames is the smaller value the note is cut there,
  // and since callers compute their closing fades from the nominal duration, a cut note ends
  // before its fade has finished.
  return std::min<int64_t>(static_cast<int64_t>(seconds * kRate), frames);
}

// A short linear fade at both ends of a gate so that no note clicks.
double gateEdges(double t, double gate, double edge) {
  if (t < edge) return t / edge;
  if (t > gate - edge) return std::max(0.0, (gate - t) / edge);
  return 1.0;
}

}  // namespace

// A falling sine with a click, driven into saturation for the harder kinds.
void playKick(const Note& note, uint32_t seed, float* left, float* right, int64_t frames) {
  // Frequencies are in Hz, and both taus and the length in seconds. The drive is the gain into
  // tanh, and click is the level of the noise burst.
  struct Shape {
    double fStart, fEnd, pitchTau, ampTau, length, drive, click;
  };
  // The rows are indexed directly by note.kind, so their order must match KickKind and the kind
  // must lie in 0..3.
  static constexpr Shape kShapes[] = {
      {165.0, 48.0, 0.032, 0.20, 0.42, 1.6, 0.25},  // normal
      {210.0, 46.0, 0.038, 0.22, 0.5, 3.5, 0.45},   // hard
      {120.0, 40.0, 0.07, 0.55, 1.6, 1.1, 0.05},    // pulse
      {140.0, 52.0, 0.028, 0.14, 0.32, 1.2, 0.15},  // soft
  };
  const Shape& s = kShapes[note.kind];
  Noise noise(seed);
  Filter clickFilter;
  clickFilter.set(3500.0, 0.7, kRate);
  const int64_t n = lengthFor(s.length, frames);
  // Dividing by tanh(drive) maps a body of 1 back to 1, so more drive changes the shape rather
  // than the peak. For drive 1.6, tanh is about 0.92 and norm about 1.085.
  const double norm = 1.0 / std::tanh(s.drive);
  double phase = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    const double t = i / kRate;
    // The pitch falls exponentially towards fEnd: the normal kick starts at 165 Hz and is near 91
    // Hz after 32 ms. Because the frequency moves, the phase has to be summed sample by sample
    // instead of computed as freq times t.
    const double freq = s.fEnd + (s.fStart - s.fEnd) * std::exp(-t / s.pitchTau);
    phase += freq / kRate;
    const double body = std::sin(kTwoPi * phase) * std::exp(-t / s.ampTau);
    const double click = clickFilter.process(noise.next()).band * std::exp(-t / 0.003) * s.click;
    // The drive squares the attack; the outer decay keeps the saturated tail from droning.
    const double decay = std::exp(-t / (1.5 * s.ampTau));
    const double tail = std::min(1.0, (s.length - t) / 0.02);  // closes the note without a click
    // Velocity is applied after the tanh, so a quieter hit keeps the same saturation and only its
    // level drops.
    const float v = static_cast<float>(std::tanh(s.drive * (body + click)) * norm * decay * tail * note.velocity);
    left[i] += v;
    right[i] += v;
  }
}

// Noise and metallic partials through band filters, shaped per drum.
void playPercussion(const Note& note, uint32_t seed, float* left, float* right, int64_t frames) {
  Noise noise(seed);
  Filter filter, second;
  float gl, gr;
  panGains(note.pan, gl, gr);
  // Inharmonic square partials give hats their metallic ring.
  static constexpr double kMetal[6] = {263.0, 400.0, 421.0, 474.0, 587.0, 845.0};
  // Three partials start in the high half of their square and three in the low half, so the first
  // sums cancel instead of jumping to full level.
  double metalPhase[6] = {0, 0.13, 0.37, 0.51, 0.77, 0.91};
  auto metal = [&]() {
    double sum = 0.0;
    for (int k = 0; k < 6; ++k) {
      // The table is scaled by 2.3, so its lowest partial sounds at about 605 Hz. The phases are
      // captured by reference and carry on from call to call, and the floor keeps them in 0..1.
      metalPhase[k] += kMetal[k] * 2.3 / kRate;
      metalPhase[k] -= std::floor(metalPhase[k]);
      sum += metalPhase[k] < 0.5 ? 1.0 : -1.0;
    }
    return sum / 6.0;
  };
  // A kind without a case below leaves v at 0 and adds only silence.
  double length = 0.1;
  switch (note.kind) {
    case kClap: length = 0.45; filter.set(1300.0, 1.4, kRate); second.set(2400.0, 1.0, kRate); break;
    case kClosedHat: length = 0.09; filter.set(7500.0, 0.8, kRate); second.set(10000.0, 1.0, kRate); break;
    case kOpenHat: length = 0.42; filter.set(7000.0, 0.8, kRate); second.set(9500.0, 1.0, kRate); break;
    case kSnare: length = 0.25; filter.set(3200.0, 0.9, kRate); second.set(180.0, 6.0, kRate); break;
    case kShaker: length = 0.07; filter.set(9000.0, 0.7, kRate); second.set(6000.0, 1.0, kRate); break;
  }
  const int64_t n = lengthFor(length, frames);
  double tonePhase = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    const double t = i / kRate;
    double v = 0.0;
    switch (note.kind) {
      case kClap: {
        double env = 0.0;
        // Four short noise bursts imitate several hands. Each decays with a 4.5 ms constant, so at
        // 9 ms the first is down to about 0.14 when the second adds 1.
        for (double burst : {0.0, 0.009, 0.019, 0.028}) {
          if (t >= burst) env += std::exp(-(t - burst) / 0.0045);
        }
        // The longer tail begins with the last burst and decays over 110 ms, which gives the clap
        // its body.
        if (t >= 0.028) env += 0.8 * std::exp(-(t - 0.028) / 0.11);
        const double x = noise.next();
        v = (filter.process(x).band * 1.6 + second.process(x).band * 0.5) * env;
        break;
      }
      case kClosedHat:
      case kOpenHat: {
        const double tau = note.kind == kClosedHat ? 0.022 : 0.15;
        const double x = 0.6 * noise.next() + 0.7 * metal();
        v = (filter.process(x).high * 2.0 + second.process(x).band * 0.9) * std::exp(-t / tau);
        break;
      }
      case kSnare: {
        // The snare's tone drops from 235 Hz towards 175 Hz with a 10 ms constant.
        tonePhase += (175.0 + 60.0 * std::exp(-t / 0.01)) / kRate;
        const double body = std::sin(kTwoPi * tonePhase) * std::exp(-t / 0.05);
        v = body * 0.7 + filter.process(noise.next()).band * 1.3 * std::exp(-t / 0.08);
        break;
      }
      case kShaker: {
        const double attack = std::min(1.0, t / 0.008);
        v = filter.process(noise.next()).high * 1.8 * attack * std::exp(-t / 0.02);
        break;
      }
    }
    v *= note.velocity * std::min(1.0, (length - t) / 0.01);
    left[i] += static_cast<float>(v * gl);
    right[i] += static_cast<float>(v * gr);
  }
}

// Saw and sub through a low-pass whose cutoff follows a fast envelope.
void playBass(const Note& note, uint32_t, float* left, float* right, int64_t frames) {
  const double freq = midiToHz(note.pitch);
  const double gate = beatsToSeconds(note.length);
  const int64_t n = lengthFor(gate, frames);
  Oscillator saw, sub;
  Filter filter;
  const bool longNote = note.kind == 1;
  const double drive = note.kind == 2 ? 2.6 : 1.5;
  // The sub sine sits an octave down unless that would fall below what speakers give back.
  const double subFreq = freq * 0.5 >= 40.0 ? freq * 0.5 : freq;
  for (int64_t i = 0; i < n; ++i) {
    const double t = i / kRate;
    const double env = longNote ? std::exp(-t / 1.5) : std::exp(-t / 0.06);
    // The cutoff is refreshed once per 16 samples to save work. The test is true at i = 0, so the
    // filter is set before its first sample.
    if ((i & 15) == 0) {
      // A short note snaps shut: with tone 0.5 the cutoff starts at 1340 Hz and is near 580 Hz
      // after 60 ms. A long note instead opens slowly through its tone term while the 200 Hz part
      // fades.
      const double cutoff = longNote ? 120.0 + 500.0 * note.tone * (1.0 - std::exp(-t / 0.8)) + 200.0 * env
                                     : 140.0 + 2400.0 * note.tone * env;
      filter.set(cutoff, longNote ? 0.9 : 1.6, kRate);
    }
    const double x = saw.saw(freq, kRate) * 0.7 + sub.sine(subFreq, kRate) * 0.6;
    const double amp = longNote ? 1.0 : 0.55 + 0.45 * std::exp(-t / 0.12);
    // The amplitude and edge fades come after the saturation, which would otherwise bend them and
    // flatten the decay.
    const double v = std::tanh(drive * filter.process(x).low) / std::tanh(drive) * amp * gateEdges(t, gate, 0.004);
    left[i] += static_cast<float>(v * note.velocity);
    right[i] += static_cast<float>(v * note.velocity);
  }
}

// Three detuned saws, spread left and right, with slow attack and release.
void playPad(const Note& note, uint32_t seed, float* left, float* right, int64_t frames) {
  const double freq = midiToHz(note.pitch);
  const double gate = beatsToSeconds(note.length);
  const double release = 1.2;
  const int64_t n = lengthFor(gate + release, frames);
  // Nine cents is a ratio of about 1.0052, so at 220 Hz the outer saws sit roughly 1.15 Hz below
  // and above the centre one and beat slowly against it.
  const double detune = std::pow(2.0, 9.0 / 1200.0);
  Oscillator a(0.11 * (seed % 7)), b(0.37), c(0.71);
  Filter fl, fr;
  float gl, gr;
  panGains(note.pan, gl, gr);
  const double attack = 0.9;
  for (int64_t i = 0; i < n; ++i) {
    const double t = i / kRate;
    if ((i & 31) == 0) {
      // The drift runs between 0 and 1 with a period of about 7.7 s. The pitch term shifts its
      // phase, so the notes of a chord do not sweep together. With tone 0.5 the cutoff moves
      // between 960 and 1400 Hz.
      const double drift = 0.5 + 0.5 * std::sin(kTwoPi * (0.13 * t + 0.05 * note.pitch));
      const double cutoff = 300.0 + 2200.0 * note.tone * (0.6 + 0.4 * drift);
      fl.set(cutoff, 0.8, kRate);
      fr.set(cutoff * 1.07, 0.8, kRate);
    }
    double env = t < attack ? t / attack : 1.0;
    // The release multiplies whatever the attack has reached, so a gate shorter than 0.9 s does
    // not jump to full level. After 1.2 s about 0.036 remains, which the 50 ms fade on the next
    // line brings down to zero.
    if (t > gate) env *= std::exp(-(t - gate) / (release * 0.3));
    env *= std::min(1.0, (gate + release - t) / 0.05);
    const double sa = a.saw(freq / detune, kRate);
    const double sb = b.saw(freq, kRate);
    const double sc = c.saw(freq * detune, kRate);
    // Each side has one outer saw of its own and shares the centre saw at half level, which gives
    // width while keeping a common middle.
    const double l = fl.process(sa + 0.5 * sb).low;
    const double r = fr.process(sc + 0.5 * sb).low;
    const double level = 0.22 * note.velocity * env;
    left[i] += static_cast<float>(l * level * gl);
    right[i] += static_cast<float>(r * level * gr);
  }
}

// A short filtered pulse pluck.
void playArp(const Note& note, uint32_t, float* left, float* right, int64_t frames) {
  const double freq = midiToHz(note.pitch);
  // The pluck has a fixed length, and note.length plays no part in it.
  const double length = 0.35;
  const int64_t n = lengthFor(length, frames);
  Oscillator osc, osc2(0.5);
  Filter filter;
  float gl, gr;
  panGains(note.pan, gl, gr);
  for (int64_t i = 0; i < n; ++i) {
    const double t = i / kRate;
    const double env = std::exp(-t / 0.07);
    // The tone is squared in the envelope term, so dark notes lose most of their snap: the cutoff
    // starts at 5650 Hz for tone 1 but at 1700 Hz for tone 0.5.
    if ((i & 15) == 0) filter.set(250.0 + 5000.0 * note.tone * note.tone * env + 400.0 * note.tone, 2.2, kRate);
    const double x = osc.pulse(freq, kRate, 0.3) * 0.6 + osc2.saw(freq * 1.004, kRate) * 0.4;
    const double amp = std::exp(-t / 0.12) * std::min(1.0, t / 0.002) * std::min(1.0, (length - t) / 0.02);
    const double v = filter.process(x).low * amp * note.velocity * 0.5;
    left[i] += static_cast<float>(v * gl);
    right[i] += static_cast<float>(v * gr);
  }
}

// A saw lead with delayed vibrato, or a two-partial bell.
void playLead(const Note& note, uint32_t, float* left, float* right, int64_t frames) {
  const double freq = midiToHz(note.pitch);
  const double gate = beatsToSeconds(note.length);
  const bool bell = note.kind == 1;
  const double release = bell ? 0.6 : 0.18;
  const int64_t n = lengthFor(gate + release, frames);
  const double detune = std::pow(2.0, 6.0 / 1200.0);
  Oscillator a, b(0.3), c(0.6);
  Filter filter;
  for (int64_t i = 0; i < n; ++i) {
    const double t = i / kRate;
    double v;
    if (bell) {
      // Two sine partials, the upper one dying faster: a glassy bell.
      const double env = std::exp(-t / 0.35) * std::min(1.0, t / 0.002);
      // The factor 3.01 puts the upper partial slightly off the third harmonic. The decay runs
      // from the start of the note, and the gate only sets where the closing fade falls.
      v = (a.sine(freq, kRate) * 0.7 + b.sine(freq * 3.01, kRate) * 0.3 * std::exp(-t / 0.08)) * env;
      v *= std::min(1.0, (gate + release - t) / 0.03);
    } else {
      // Vibrato is absent for the first 0.15 s and reaches full depth at 0.45 s. That depth is 0.4
      // percent, or about 1.8 Hz either way at 440 Hz.
      const double vibrato = 1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, std::max(0.0, t - 0.15) / 0.3);
      const double f = freq * vibrato;
      if ((i & 15) == 0) filter.set(600.0 + 3800.0 * note.tone * (0.55 + 0.45 * std::exp(-t / 0.25)), 1.3, kRate);
      // The pulse sounds an octave below the two saws and follows the same vibrato, so the three
      // stay in tune with each other.
      const double x = a.saw(f / detune, kRate) * 0.5 + b.saw(f * detune, kRate) * 0.5 + c.pulse(f * 0.5, kRate, 0.5) * 0.3;
      double env = std::min(1.0, t / 0.012) * (0.8 + 0.2 * std::exp(-t / 0.2));
      if (t > gate) env *= std::exp(-(t - gate) / (release * 0.35));
      env *= std::min(1.0, (gate + release - t) / 0.02);
      v = filter.process(x).low * env * 0.6;
    }
    left[i] += static_cast<float>(v * note.velocity);
    right[i] += static_cast<float>(v * note.velocity);
  }
}

// Crash, riser or impact.
void playEffect(const Note& note, uint32_t seed, float* left, float* right, int64_t frames) {
  // Separate noise seeds keep the two sides from being identical, which makes the crash and riser
  // wide.
  Noise nl(seed), nr(seed + 7919);
  Filter fl, fr;
  // Only the riser follows the note's length; the crash and impact have fixed durations.
  const double span = beatsToSeconds(note.length);
  switch (note.kind) {
    case kCrash: {
      const int64_t n = lengthFor(2.8, frames);
      fl.set(5000.0, 0.7, kRate);
      fr.set(5200.0, 0.7, kRate);
      for (int64_t i = 0; i < n; ++i) {
        const double t = i / kRate;
        const double env = std::exp(-t / 0.7) * std::min(1.0, t / 0.001) * std::min(1.0, (2.8 - t) / 0.1);
        left[i] += static_cast<float>(fl.process(nl.next()).high * env * 0.5 * note.velocity);
        right[i] += static_cast<float>(fr.process(nr.next()).high * env * 0.5 * note.velocity);
      }
      break;
    }
    case kRiser: {
      const int64_t n = lengthFor(span, frames);
      for (int64_t i = 0; i < n; ++i) {
        const double t = i / kRate;
        // Progress runs from 0 to 1 over the riser. A span of zero gives n = 0, so this division
        // is never reached.
        const double x = t / span;
        if ((i & 15) == 0) {
          // The exponential sweep covers equal musical intervals in equal times: 300 Hz at the
          // start, 1500 Hz halfway, 7500 Hz at the end.
          fl.set(300.0 * std::pow(25.0, x), 3.0, kRate);
          fr.set(320.0 * std::pow(25.0, x), 3.0, kRate);
        }
        // Squaring the progress holds the swell back: halfway through, the level is only a
        // quarter. The last 10 ms close it.
        const double env = x * x * std::min(1.0, (span - t) / 0.01);
        left[i] += static_cast<float>(fl.process(nl.next()).band * env * 0.6 * note.velocity);
        right[i] += static_cast<float>(fr.process(nr.next()).band * env * 0.6 * note.velocity);
      }
      break;
    }
    case kImpact: {
      const int64_t n = lengthFor(2.0, frames);
      double phase = 0.0;
      for (int64_t i = 0; i < n; ++i) {
        const double t = i / kRate;
        // The sine sinks from 70 Hz towards 30 Hz and is near 45 Hz after 0.4 s.
        phase += (30.0 + 40.0 * std::exp(-t / 0.4)) / kRate;
        const double env = std::exp(-t / 0.6) * std::min(1.0, t / 0.004) * std::min(1.0, (2.0 - t) / 0.05);
        const float v = static_cast<float>(std::sin(kTwoPi * phase) * env * 0.5 * note.velocity);
        left[i] += v;
        right[i] += v;
      }
      break;
    }
  }
}

}  // namespace music
