// Renders the instruments in parallel and mixes them in a fixed order.
#include "tools/datagen/music/mixdown.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "tools/datagen/music/arrangement.h"
#include "tools/datagen/music/score.h"
#include "tools/datagen/music/space.h"
#include "tools/datagen/music/voices.h"

namespace music {

namespace {

// One instrument of the mix: its notes, its voice and where its sound goes.
struct Instrument {
  std::vector<Note> (*score)();
  Voice voice;
  float level;
  float delaySend;
  float reverbSend;
  float duck;  // how deep the kick pushes it down, 0..1
};

constexpr Instrument kInstruments[] = {
    {scoreKick, playKick, 1.0f, 0.0f, 0.04f, 0.0f},
    {scorePercussion, playPercussion, 0.45f, 0.0f, 0.2f, 0.15f},
    {scoreBass, playBass, 0.42f, 0.0f, 0.0f, 0.9f},
    {scorePad, playPad, 0.45f, 0.05f, 0.55f, 0.7f},
    {scoreArp, playArp, 0.32f, 0.45f, 0.22f, 0.6f},
    {scoreLead, playLead, 0.28f, 0.32f, 0.4f, 0.35f},
    {scoreEffects, playEffect, 0.45f, 0.0f, 0.35f, 0.0f},
};
constexpr int kInstrumentCount = static_cast<int>(std::size(kInstruments));

// One instrument's own stereo track.
struct Stem {
  std::vector<float> left, right;
};

// Plays every note of an instrument into its stem.
void renderStem(int index, int64_t frames, Stem& stem) {
  stem.left.assign(static_cast<size_t>(frames), 0.0f);
  stem.right.assign(static_cast<size_t>(frames), 0.0f);
  const Instrument& instrument = kInstruments[index];
  const std::vector<Note> notes = instrument.score();
  for (size_t n = 0; n < notes.size(); ++n) {
    const int64_t start = beatsToSample(notes[n].beat);
    if (start >= frames) break;
    const uint32_t seed = static_cast<uint32_t>(index * 100003 + static_cast<int>(n));
    instrument.voice(notes[n], seed, stem.left.data() + start, stem.right.data() + start, frames - start);
  }
}

// The ducking envelope after each kick: 0 before it, up to 1 right after, back to 0 over a beat.
class DuckEnvelope {
 public:
  DuckEnvelope() {
    for (const Note& kick : scoreKick()) {
      const float depth = kick.kind == kKickPulse ? 0.5f : kick.kind == kKickSoft ? 0.6f : 1.0f;
      kicks_.push_back({beatsToSample(kick.beat), depth * kick.velocity});
    }
  }
  // The envelope at a sample; samples must come in increasing order.
  float at(int64_t sample) {
    while (next_ < kicks_.size() && kicks_[next_].sample <= sample) current_ = kicks_[next_++];
    if (current_.sample < 0) return 0.0f;
    const double dt = static_cast<double>(sample - current_.sample) / kSampleRate;
    constexpr double kAttack = 0.004;
    const double shape = dt < kAttack ? dt / kAttack : std::exp(-(dt - kAttack) / 0.12);
    return static_cast<float>(shape * current_.depth);
  }

 private:
  struct Kick {
    int64_t sample;
    float depth;
  };
  std::vector<Kick> kicks_;
  size_t next_ = 0;
  Kick current_{-1, 0.0f};
};

// Takes out the offset that the saturated kicks leave (a high-pass at a few Hz).
class DcBlocker {
 public:
  float process(float x) {
    const double y = x - previousIn_ + 0.9995 * previousOut_;
    previousIn_ = x;
    previousOut_ = y;
    return static_cast<float>(y);
  }

 private:
  double previousIn_ = 0.0, previousOut_ = 0.0;
};

// Gain of the closing fade at a sample: 1 until the fade, linear to 0 at its end.
float fadeGain(int64_t sample) {
  const double t = static_cast<double>(sample) / kSampleRate;
  if (t <= kFadeStartSeconds) return 1.0f;
  if (t >= kFadeEndSeconds) return 0.0f;
  const double x = (kFadeEndSeconds - t) / (kFadeEndSeconds - kFadeStartSeconds);
  return static_cast<float>(x * x);
}

}  // namespace

// Stems in parallel, then one pass that mixes, ducks, adds the room and fades.
std::vector<float> renderTrack(int64_t frames, int threads) {
  std::vector<Stem> stems(kInstrumentCount);
  const int workers = std::clamp(threads <= 0 ? kInstrumentCount : threads, 1, kInstrumentCount);
  {
    // Worker w renders instruments w, w + workers, ...: each stem is made by one thread alone.
    std::vector<std::thread> pool;
    for (int w = 1; w < workers; ++w) {
      pool.emplace_back([w, workers, frames, &stems] {
        for (int i = w; i < kInstrumentCount; i += workers) renderStem(i, frames, stems[i]);
      });
    }
    for (int i = 0; i < kInstrumentCount; i += workers) renderStem(i, frames, stems[i]);
    for (std::thread& t : pool) t.join();
  }

  std::vector<float> out(static_cast<size_t>(frames) * 2);
  PingPongDelay delay(static_cast<int>(kSamplesPerBeat * 3 / 4), 0.42f);
  Reverb reverb(0.82f, 0.35f);
  DuckEnvelope duck;
  DcBlocker blockLeft, blockRight;
  for (int64_t i = 0; i < frames; ++i) {
    const float e = duck.at(i);
    float dryL = 0.0f, dryR = 0.0f, delaySend = 0.0f, reverbSend = 0.0f;
    for (int k = 0; k < kInstrumentCount; ++k) {
      const Instrument& instrument = kInstruments[k];
      const float gain = instrument.level * (1.0f - instrument.duck * e);
      const float l = stems[k].left[i] * gain;
      const float r = stems[k].right[i] * gain;
      dryL += l;
      dryR += r;
      delaySend += (l + r) * 0.5f * instrument.delaySend;
      reverbSend += (l + r) * 0.5f * instrument.reverbSend;
    }
    float echoL, echoR, roomL, roomR;
    delay.process(delaySend, echoL, echoR);
    reverb.process(reverbSend + 0.3f * (echoL + echoR), roomL, roomR);
    const float roomGain = 1.0f - 0.35f * e;  // the room breathes with the kick too
    const float fade = fadeGain(i);
    out[2 * i] = blockLeft.process(dryL + 0.6f * echoL + roomL * roomGain) * fade;
    out[2 * i + 1] = blockRight.process(dryR + 0.6f * echoR + roomR * roomGain) * fade;
  }

  float peak = 0.0f;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  if (peak > 0.0f) {
    const float scale = kMasterPeak / peak;
    for (float& v : out) v *= scale;
  }
  return out;
}

}  // namespace music
