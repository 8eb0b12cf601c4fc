// A contact sheet: evenly spaced frames of a capture as small pictures in a grid,
// each labelled with its music time. Frames arrive in order while the capture runs.
// When the length is known beforehand (or rightly foreseen) it keeps exactly the
// evenly spaced frames; as a fallback it also keeps thumbnails at a stride that
// doubles whenever too many are kept (memory stays bounded), and picks the nearest
// to even positions at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace capture {

// The frame that cell k of a sheet of `cells` shows, for a capture of `frames` frames
// (more than cells): k x (frames - 1) / (cells - 1), rounded.
int64_t sheetFrame(int64_t frames, int cells, int cell);

class ContactSheet {
 public:
  // cells: pictures on the sheet; expectedFrames: the capture's length if known or
  // foreseen, else -1.
  ContactSheet(int frameWidth, int frameHeight, int cells, int64_t expectedFrames = -1);

  // Offers a frame (BGRA, top row first), in capture order.
  void offer(int64_t index, double time, const uint8_t* bgra);
  // Lays out the sheet and writes it to a PNG file; "" on success.
  std::string write(const std::string& path, const std::string& title);

  // The frame indices the sheet shows, from the frames offered so far.
  std::vector<int64_t> shownFrames() const;
  // Thumbnails held now (bounded whatever the number of frames).
  size_t thumbnailsHeld() const {
    return targets_.size() + kept_.size() + (last_.rgb.empty() ? 0 : 1);
  }

 private:
  struct Thumb {
    int64_t index;
    double time;
    std::vector<uint8_t> rgb;
  };
  Thumb shrink(int64_t index, double time, const uint8_t* bgra) const;
  std::vector<const Thumb*> candidates() const;
  bool isTarget(int64_t index) const;

  int frameWidth_;
  int frameHeight_;
  int cells_;
  int64_t stride_ = 1;
  int64_t frames_ = 0;
  int64_t expected_;
  std::vector<Thumb> targets_;   // the evenly spaced frames of the expected length
  std::vector<Thumb> kept_;
  Thumb last_{};
};

// Thumbnail size: the frame shrunk by this factor.
constexpr int kSheetShrink = 5;
constexpr int kSheetColumns = 6;
constexpr int kSheetCells = 30;

}  // namespace capture
