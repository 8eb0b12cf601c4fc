// Smooths a position that jumps at device callbacks into one that moves evenly.
//
// Between anchors the clock runs at a rate near 1 from its last point; each anchor (the
// device position at a callback) nudges the rate so that the clock meets the device within
// about half a second, without a jump. The clock never goes back: when it is ahead it
// slows down. A device far ahead (a stall) makes it jump forward once.
#pragma once

namespace audio {

class ClockSmoother {
 public:
  // From `now` on the clock reads `position` (seconds) and runs at rate 1.
  void reset(double position, double now);

  // The device was at `devicePosition` at `now`.
  void anchor(double devicePosition, double now);

  // The smoothed position at `now`: monotonic.
  double read(double now);

 private:
  double at(double now) const { return basePosition_ + (now - baseTime_) * rate_; }

  double basePosition_ = 0.0;
  double baseTime_ = 0.0;
  double rate_ = 1.0;
  double lastRead_ = 0.0;
};

}  // namespace audio
