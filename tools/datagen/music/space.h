// The room around the instruments: a ping-pong echo and a reverb, both stereo.
#pragma once

#include <vector>

namespace music {

// An echo that bounces between left and right, each repeat darker than the last.
class PingPongDelay {
 public:
  // delaySamples per bounce; feedback below 1.
  PingPongDelay(int delaySamples, float feedback);
  // Takes one mono input sample and gives the echo's left and right output.
  void process(float input, float& left, float& right);

 private:
  std::vector<float> left_, right_;
  int position_ = 0;
  float feedback_;
  float dampLeft_ = 0.0f, dampRight_ = 0.0f;
};

// A reverb of parallel damped comb filters and serial all-pass filters per side.
class Reverb {
 public:
  // size from 0 (small room) to 1 (hall), damping from 0 (bright) to 1 (dark).
  Reverb(float size, float damping);
  // Takes one mono input sample and gives the room's left and right output.
  void process(float input, float& left, float& right);

 private:
  struct Comb {
    std::vector<float> buffer;
    int position = 0;
    float store = 0.0f;
  };
  struct AllPass {
    std::vector<float> buffer;
    int position = 0;
  };
  float combSide(std::vector<Comb>& combs, std::vector<AllPass>& passes, float input);
  std::vector<Comb> combsLeft_, combsRight_;
  std::vector<AllPass> passesLeft_, passesRight_;
  float feedback_, damping_;
};

}  // namespace music
