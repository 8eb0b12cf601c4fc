// Echo and reverb for the track's sends.
#include "tools/datagen/music/space.h"

#include <cstddef>

namespace music {

// Two empty delay lines of one bounce each.
PingPongDelay::PingPongDelay(int delaySamples, float feedback)
    : left_(static_cast<size_t>(delaySamples), 0.0f), right_(static_cast<size_t>(delaySamples), 0.0f), feedback_(feedback) {}

// Input enters on the left; each repeat crosses to the other side.
void PingPongDelay::process(float input, float& left, float& right) {
  left = left_[position_];
  right = right_[position_];
  // A one-pole low-pass in the loop darkens each repeat.
  dampLeft_ += 0.45f * (left - dampLeft_);
  dampRight_ += 0.45f * (right - dampRight_);
  left_[position_] = input + dampRight_ * feedback_;
  right_[position_] = dampLeft_ * feedback_;
  if (++position_ == static_cast<int>(left_.size())) position_ = 0;
}

namespace {
// Comb and all-pass lengths at 44100 Hz (mutually prime-ish so the echoes do not line up).
constexpr int kCombLengths[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllPassLengths[4] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
}  // namespace

// Eight combs and four all-passes per side, the right side slightly longer.
Reverb::Reverb(float size, float damping) : feedback_(0.7f + 0.28f * size), damping_(damping) {
  for (int length : kCombLengths) {
    combsLeft_.push_back({std::vector<float>(static_cast<size_t>(length), 0.0f)});
    combsRight_.push_back({std::vector<float>(static_cast<size_t>(length + kStereoSpread), 0.0f)});
  }
  for (int length : kAllPassLengths) {
    passesLeft_.push_back({std::vector<float>(static_cast<size_t>(length), 0.0f)});
    passesRight_.push_back({std::vector<float>(static_cast<size_t>(length + kStereoSpread), 0.0f)});
  }
}

// One side of the reverb: the combs in parallel, then the all-passes in series.
float Reverb::combSide(std::vector<Comb>& combs, std::vector<AllPass>& passes, float input) {
  float sum = 0.0f;
  for (Comb& c : combs) {
    const float out = c.buffer[c.position];
    c.store = out * (1.0f - damping_) + c.store * damping_;
    c.buffer[c.position] = input + c.store * feedback_;
    if (++c.position == static_cast<int>(c.buffer.size())) c.position = 0;
    sum += out;
  }
  for (AllPass& p : passes) {
    const float buffered = p.buffer[p.position];
    p.buffer[p.position] = sum + buffered * 0.5f;
    sum = buffered - sum;
    if (++p.position == static_cast<int>(p.buffer.size())) p.position = 0;
  }
  return sum;
}

// Both sides from the same input.
void Reverb::process(float input, float& left, float& right) {
  const float scaled = input * 0.015f;
  left = combSide(combsLeft_, passesLeft_, scaled);
  right = combSide(combsRight_, passesRight_, scaled);
}

}  // namespace music
