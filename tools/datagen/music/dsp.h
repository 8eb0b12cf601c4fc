// Small building blocks of the synthesizer: noise, oscillators, a state-variable filter.
#pragma once

#include <cmath>
#include <cstdint>

namespace music {

constexpr double kTwoPi = 6.283185307179586;

// A small deterministic noise source (xorshift), seeded per note so that notes do not depend on
// each other or on the order they are played in.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
    if (state_ == 0) state_ = 1;
  }
  // The next value, uniform in [-1, 1).
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(static_cast<int32_t>(state_)) * (1.0f / 2147483648.0f);
  }

 private:
  uint32_t state_;
};

// The band-limiting correction for a jump in a naive waveform (polyBLEP).
inline double polyBlep(double phase, double step) {
  if (phase < step) {
    const double t = phase / step;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - step) {
    const double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// A band-limited sawtooth (and pulse) oscillator; phase runs from 0 to 1.
class Oscillator {
 public:
  explicit Oscillator(double startPhase = 0.0) : phase_(startPhase) {}
  // Advances one sample at freq Hz and gives the sawtooth value in [-1, 1].
  double saw(double freq, double rate) {
    const double step = freq / rate;
    const double value = 2.0 * phase_ - 1.0 - polyBlep(phase_, step);
    advance(step);
    return value;
  }
  // Advances one sample and gives a pulse of the given width (0..1).
  double pulse(double freq, double rate, double width) {
    const double step = freq / rate;
    double shifted = phase_ + (1.0 - width);
    if (shifted >= 1.0) shifted -= 1.0;
    const double a = 2.0 * phase_ - 1.0 - polyBlep(phase_, step);
    const double b = 2.0 * shifted - 1.0 - polyBlep(shifted, step);
    advance(step);
    return a - b;
  }
  // Advances one sample and gives a sine.
  double sine(double freq, double rate) {
    const double value = std::sin(kTwoPi * phase_);
    advance(freq / rate);
    return value;
  }

 private:
  void advance(double step) {
    phase_ += step;
    if (phase_ >= 1.0) phase_ -= 1.0;
  }
  double phase_;
};

// A state-variable filter (trapezoidal integration, stable under fast cutoff changes).
class Filter {
 public:
  struct Out {
    double low, band, high;
  };
  // Sets cutoff in Hz and resonance (q above 0.5; higher rings more).
  void set(double cutoff, double q, double rate) {
    const double limited = std::fmin(cutoff, rate * 0.45);
    g_ = std::tan(3.141592653589793 * limited / rate);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
  }
  // Filters one sample.
  Out process(double x) {
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + g_ * a1_ * v3;
    const double v2 = ic2_ + g_ * v1;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {v2, v1, x - k_ * v1 - v2};
  }

 private:
  double g_ = 0.0, k_ = 1.0, a1_ = 1.0;
  double ic1_ = 0.0, ic2_ = 0.0;
};

// Gains for a position from −1 (left) to 1 (right), equal power.
inline void panGains(double pan, float& left, float& right) {
  const double angle = (pan + 1.0) * 0.25 * 3.141592653589793;
  left = static_cast<float>(std::cos(angle) * 1.41421356);
  right = static_cast<float>(std::sin(angle) * 1.41421356);
}

}  // namespace music
