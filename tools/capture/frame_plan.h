// Which frames a capture renders and at which music times. A range steps exactly
// one frame per frame and is half-open, as in ffmpeg: frame k is at from + k / fps,
// for every such time below --to, computed from k, never summed, so a fractional
// rate never drifts. The same steps run on before the range (k < 0): those are the
// frames a viewer saw on the way to it, which the capture replays for the scenes that
// carry state. An --at moment is a frame of its own, reached by the same steps. The
// music for frame k starts at sample k x 44100 / fps of the excerpt that begins at
// the range's start.
#pragma once

#include <cstdint>

#include "tools/capture/capture_options.h"

namespace capture {

constexpr int64_t kMusicRate = 44100;

class FramePlan {
 public:
  explicit FramePlan(const CaptureOptions& options);

  // Music time of frame k; for a range also of the frames before it (k < 0).
  double timeOf(int64_t frame) const;
  // Music time of the frame `steps` frame steps of the rate before frame k.
  double timeBefore(int64_t frame, int64_t steps) const;
  // Frames the capture writes: the --at moments, or the range's frames below --to and
  // up to the one in which the piece asks to quit (the default end), whichever is first.
  int64_t count() const { return count_; }
  // Whether the frames are --at moments, each reached from the piece's start on its own.
  bool moments() const { return moments_; }
  // Whether the output is one picture (a file) rather than a folder.
  bool singleFrame() const { return count_ == 1; }
  const FrameRate& rate() const { return rate_; }
  double from() const { return from_; }

 private:
  const CaptureOptions& options_;
  FrameRate rate_;
  double from_ = 0.0;
  bool moments_ = false;
  int64_t count_ = 0;
};

// Frames of a half-open range from..to at a rate: every k with from + k / fps below
// to; at least the frame at from when to lies after it.
int64_t rangeFrameCount(double from, double to, const FrameRate& rate);

// Index of frame k's first music sample, counted from the excerpt's start.
int64_t firstSampleOf(int64_t frame, const FrameRate& rate);

// The music sample at a music time (the excerpt's start for --from).
int64_t sampleAt(double seconds);

}  // namespace capture
