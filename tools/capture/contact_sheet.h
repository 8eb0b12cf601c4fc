// A contact sheet: evenly spaced frames of a capture as small pictures in a grid,
// each labelled with its music time. Frames arrive in order while the capture runs
// and its length may be unknown until the end, so it keeps thumbnails at a stride
// that doubles whenever too many are kept (memory stays bounded), and picks the
// evenly spaced ones at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace capture {

class ContactSheet {
 public:
  // cells: pictures on the sheet; title: the line above the grid.
  ContactSheet(int frameWidth, int frameHeight, int cells);

  // Offers a frame (BGRA, top row first), in capture order.
  void offer(int64_t index, double time, const uint8_t* bgra);
  // Lays out the sheet and writes it to a PNG file; "" on success.
  std::string write(const std::string& path, const std::string& title);

  // The frame indices the sheet shows for a capture of `frames` frames.
  static std::vector<int64_t> pick(const std::vector<int64_t>& kept, int64_t frames, int cells);

 private:
  struct Thumb {
    int64_t index;
    double time;
    std::vector<uint8_t> rgb;
  };
  Thumb shrink(int64_t index, double time, const uint8_t* bgra) const;

  int frameWidth_;
  int frameHeight_;
  int cells_;
  int64_t stride_ = 1;
  int64_t frames_ = 0;
  std::vector<Thumb> kept_;
  Thumb last_{};
};

// Thumbnail size: the frame shrunk by this factor.
constexpr int kSheetShrink = 5;
constexpr int kSheetColumns = 6;
constexpr int kSheetCells = 30;

}  // namespace capture
