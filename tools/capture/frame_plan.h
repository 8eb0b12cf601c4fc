// Which frames a capture renders and at which music times. A range steps exactly
// one frame per frame: frame k is at from + k / fps, computed from k, never summed,
// so a fractional rate never drifts. The music for frame k starts at sample
// k x 44100 / fps of the excerpt that begins at the range's start.
#pragma once

#include <cstdint>

#include "tools/capture/capture_options.h"

namespace capture {

constexpr int64_t kMusicRate = 44100;
// The music time after which the piece asks to quit: only for estimates (progress,
// disk use); the capture itself ends on the piece's own request.
constexpr double kPieceEndSeconds = 186.1;

class FramePlan {
 public:
  explicit FramePlan(const CaptureOptions& options);

  // Music time of frame k.
  double timeOf(int64_t frame) const;
  // Frames due when the end is known (--at or --to), else -1.
  int64_t knownCount() const { return knownCount_; }
  // Frames due: the known count, else the estimate up to the piece's quit request.
  int64_t expectedCount() const;
  // True when this is a range ending at the piece's quit request.
  bool endsAtQuit() const { return knownCount_ < 0; }
  // Whether the output is one picture (a file) rather than a folder.
  bool singleFrame() const { return knownCount_ == 1; }
  const FrameRate& rate() const { return rate_; }
  double from() const { return from_; }

 private:
  const CaptureOptions& options_;
  FrameRate rate_;
  double from_ = 0.0;
  int64_t knownCount_ = -1;
};

// Frames of a range from..to at a rate: every k with k / fps <= to - from.
int64_t rangeFrameCount(double from, double to, const FrameRate& rate);

// Index of frame k's first music sample, counted from the excerpt's start.
int64_t firstSampleOf(int64_t frame, const FrameRate& rate);

// The music sample at a music time (the excerpt's start for --from).
int64_t sampleAt(double seconds);

}  // namespace capture
