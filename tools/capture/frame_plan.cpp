#include "tools/capture/frame_plan.h"

#include <algorithm>
#include <cmath>

#include "demo/schedule.h"

namespace capture {

namespace {

// Where the piece asks to quit, near enough to start the search for its frame.
constexpr double kQuitNear = 186.1;

// Whether the frame at a music time is one in which the piece asks to quit (the frame
// reads the clock as a 32-bit time).
bool quitsAt(double seconds) { return demo::quitDueAt(static_cast<float>(seconds)); }

// Frames from frame 0 of a plan up to and including the first that asks to quit.
int64_t framesToQuit(const FramePlan& plan) {
  const long double steps =
      (static_cast<long double>(kQuitNear) - plan.from()) * plan.rate().num / plan.rate().den;
  int64_t frame = std::max<int64_t>(0, static_cast<int64_t>(std::floor(steps)));
  while (!quitsAt(plan.timeOf(frame))) ++frame;
  while (frame > 0 && quitsAt(plan.timeOf(frame - 1))) --frame;
  return frame + 1;
}

}  // namespace

int64_t rangeFrameCount(double from, double to, const FrameRate& rate) {
  if (to <= from) return 0;
  // A tiny allowance keeps an end that falls exactly on a frame (1.001 s at
  // 60000/1001) out of the range despite the rounding of the decimal input.
  long double steps = (static_cast<long double>(to) - from) * rate.num / rate.den;
  return std::max<int64_t>(1, static_cast<int64_t>(std::ceil(steps - 1e-7L)));
}

int64_t firstSampleOf(int64_t frame, const FrameRate& rate) {
  // Exact integer arithmetic: frame x 44100 x den / num, rounded down.
  return static_cast<int64_t>((static_cast<__int128>(frame) * kMusicRate * rate.den) / rate.num);
}

int64_t sampleAt(double seconds) { return std::llround(seconds * kMusicRate); }

FramePlan::FramePlan(const CaptureOptions& options)
    : options_(options), rate_(options.fps), from_(options.from), moments_(!options.at.empty()) {
  if (moments_) {
    count_ = static_cast<int64_t>(options.at.size());
    return;
  }
  count_ = framesToQuit(*this);
  if (options.hasTo) count_ = std::min(count_, rangeFrameCount(options.from, options.to, rate_));
}

double FramePlan::timeOf(int64_t frame) const {
  if (moments_) return options_.at[static_cast<size_t>(frame)];
  return from_ + static_cast<double>(static_cast<long double>(frame) * rate_.den / rate_.num);
}

double FramePlan::timeBefore(int64_t frame, int64_t steps) const {
  if (!moments_) return timeOf(frame - steps);
  return options_.at[static_cast<size_t>(frame)] -
         static_cast<double>(static_cast<long double>(steps) * rate_.den / rate_.num);
}

}  // namespace capture
