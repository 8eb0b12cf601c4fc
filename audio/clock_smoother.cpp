// The smoothing of the device position.
#include "audio/clock_smoother.h"

#include <algorithm>

namespace audio {
namespace {
constexpr double kCatchUpSeconds = 0.5;   // time over which an error is made up
constexpr double kMaxRateChange = 0.05;   // the rate stays within 1 +- this
constexpr double kJumpSeconds = 0.25;     // a device this far ahead is followed at once
}  // namespace

void ClockSmoother::reset(double position, double now) {
  basePosition_ = position;
  baseTime_ = now;
  rate_ = 1.0;
  lastRead_ = position;
}

void ClockSmoother::anchor(double devicePosition, double now) {
  const double current = std::max(at(now), lastRead_);
  const double error = devicePosition - current;
  basePosition_ = current;
  baseTime_ = now;
  if (error > kJumpSeconds) {
    basePosition_ = devicePosition;
    rate_ = 1.0;
    return;
  }
  rate_ = 1.0 + std::clamp(error / kCatchUpSeconds, -kMaxRateChange, kMaxRateChange);
}

double ClockSmoother::read(double now) {
  lastRead_ = std::max(lastRead_, at(now));
  return lastRead_;
}

}  // namespace audio
