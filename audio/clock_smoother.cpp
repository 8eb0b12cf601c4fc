// The smoothing of the device position, and the picture's lead.
#include "audio/clock_smoother.h"

#include <algorithm>

namespace audio {
namespace {
constexpr double kCatchUpSeconds = 0.5;   // time over which an error is made up
constexpr double kMaxRateChange = 0.05;   // the rate stays within 1 +- this
constexpr double kJumpSeconds = 0.25;     // a device this far ahead is followed at once
constexpr double kLeadRate = 0.05;        // seconds the lead moves per second, at most
constexpr double kStepsAhead = 2.0;       // device steps the clock may run past its report
}  // namespace

void ClockSmoother::reset(double position, double now, bool untilDeviceMoves) {
  waiting_ = untilDeviceMoves;
  basePosition_ = position;
  baseTime_ = now;
  rate_ = 1.0;
  lastHeard_ = position;
  lastRead_ = position;
  device_ = position;
  leadFrom_ = 0.0;
  leadTime_ = now;
  leadTarget_ = 0.0;
}

void ClockSmoother::anchor(double devicePosition, double now) {
  if (waiting_) {
    if (devicePosition <= basePosition_) return;
    // The sound has started: the clock goes on from where the device is, once.
    waiting_ = false;
    basePosition_ = devicePosition;
    baseTime_ = now;
    rate_ = 1.0;
    device_ = devicePosition;
    return;
  }
  const double current = heardAt(now);
  device_ = std::max(device_, devicePosition);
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

double ClockSmoother::heardAt(double now) const {
  double position = at(now);
  if (step_ > 0.0 && !waiting_) position = std::min(position, device_ + kStepsAhead * step_);
  return std::max(position, lastHeard_);
}

double ClockSmoother::leadAt(double now) const {
  const double reach = kLeadRate * std::max(0.0, now - leadTime_);
  return leadFrom_ + std::clamp(leadTarget_ - leadFrom_, -reach, reach);
}

void ClockSmoother::setLead(double lead, double now) {
  leadFrom_ = leadAt(now);
  leadTime_ = now;
  leadTarget_ = lead;
}

double ClockSmoother::read(double now) {
  lastHeard_ = heardAt(now);
  lastRead_ = std::max(lastRead_, lastHeard_ + leadAt(now));
  return lastRead_;
}

}  // namespace audio
