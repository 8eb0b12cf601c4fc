#include "tools/capture/frame_plan.h"

#include <cmath>

namespace capture {

int64_t rangeFrameCount(double from, double to, const FrameRate& rate) {
  // A tiny allowance keeps an end that falls exactly on a frame (1.001 s at
  // 60000/1001) from being lost to the rounding of the decimal input.
  long double steps = (static_cast<long double>(to) - from) * rate.num / rate.den;
  return static_cast<int64_t>(std::floor(steps + 1e-7L)) + 1;
}

int64_t firstSampleOf(int64_t frame, const FrameRate& rate) {
  // Exact integer arithmetic: frame x 44100 x den / num, rounded down.
  return static_cast<int64_t>((static_cast<__int128>(frame) * kMusicRate * rate.den) / rate.num);
}

int64_t sampleAt(double seconds) { return std::llround(seconds * kMusicRate); }

FramePlan::FramePlan(const CaptureOptions& options)
    : options_(options), rate_(options.fps), from_(options.from) {
  if (!options.at.empty()) {
    knownCount_ = static_cast<int64_t>(options.at.size());
  } else if (options.hasTo) {
    knownCount_ = rangeFrameCount(options.from, options.to, options.fps);
  }
}

double FramePlan::timeOf(int64_t frame) const {
  if (!options_.at.empty()) return options_.at[static_cast<size_t>(frame)];
  return from_ + static_cast<double>(static_cast<long double>(frame) * rate_.den / rate_.num);
}

int64_t FramePlan::expectedCount() const {
  if (knownCount_ >= 0) return knownCount_;
  // The piece asks to quit in the first frame whose 32-bit time lies past the end.
  int64_t frame = from_ >= kPieceEndSeconds ? 0 : rangeFrameCount(from_, kPieceEndSeconds, rate_) - 1;
  while (static_cast<double>(static_cast<float>(timeOf(frame))) <= kPieceEndSeconds) ++frame;
  while (frame > 0 && static_cast<double>(static_cast<float>(timeOf(frame - 1))) > kPieceEndSeconds) {
    --frame;
  }
  return frame + 1;
}

}  // namespace capture
