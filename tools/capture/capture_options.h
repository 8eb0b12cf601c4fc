// The command line of zentrivo-capture: what to render (mono or anaglyph, single
// moments or a range at a frame rate) and where the pictures go (PNG, video, sheet).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace capture {

// A frame rate as an exact fraction (60000/1001 stays exact).
struct FrameRate {
  int64_t num = 60;
  int64_t den = 1;
  double perSecond() const { return static_cast<double>(num) / static_cast<double>(den); }
};

struct CaptureOptions {
  bool anaglyph = true;          // the default, as when the start question is not answered No
  std::vector<double> at;        // --at moments, in the order given; empty: a range
  double from = 0.0;             // start of the range
  bool hasTo = false;            // false: up to the frame in which the piece asks to quit
  double to = 0.0;
  FrameRate fps;                 // frames of the range per second of music
  std::string root;              // folder holding data/ (empty: the working folder)
  std::string png;               // one file for one frame, else a folder of numbered frames
  std::string video;             // H.264 video with the music muxed in
  int videoHeight = 0;           // rows of the video, scaled at 4:3; 0: the frames' own 600
  std::string scaleFilter = "lanczos";   // the scaler for videoHeight: lanczos or nearest
  std::string sheet;             // contact sheet PNG
  int jobs = 0;                  // processes rendering chunks or moments side by side; 0: the default
  int64_t chunkFrames = 0;       // frames per chunk of a long range; 0: the default
  bool trace = false;             // the demo's mesh trace on standard output
  bool help = false;
  bool version = false;
};

// Reads argv into options. Returns "" on success, else the message for the user.
std::string parseOptions(int argc, const char* const* argv, CaptureOptions& options);

// Width of a video scaled to a height at 4:3, even as yuv420p needs it.
int videoWidthFor(int height);

// The --help text.
const char* usageText();

// The --version text.
const char* versionText();

// Whether a command line turns the mesh trace on: valid options with --trace. The
// parse touches no process-wide object, so it may run before they are built.
bool asksForTrace(int argc, const char* const* argv);

// Reads a number of seconds, 0 or more and finite, the whole text; false when not one
// (the capture's --at, --from and --to, the page's link to a moment).
bool parseSeconds(const std::string& text, double& seconds);

// Reads "60", "29.97" or "60000/1001" into an exact positive rate; false when not one.
bool parseFrameRate(const std::string& text, FrameRate& rate);

}  // namespace capture
