// The video of a range, made with the ffmpeg program in two steps: while frames are
// rendered they stream into an H.264 (yuv420p) encoder through a pipe; once the
// range's length is known, the music excerpt of exactly that length (sample index =
// frame x 44100 / fps) is muxed in as AAC without touching the pictures. Temporary
// files sit beside the output and are removed afterwards.
#pragma once

#include <cstdint>
#include <string>

#include "tools/capture/capture_options.h"

namespace capture {

// Full path of a program found on PATH, or "" when there is none.
std::string findProgram(const std::string& name);

class VideoOutput {
 public:
  VideoOutput(std::string path, const FrameRate& rate, int width, int height);
  ~VideoOutput();
  VideoOutput(const VideoOutput&) = delete;
  VideoOutput& operator=(const VideoOutput&) = delete;

  // Starts the encoder; "" on success.
  std::string open();
  // Sends one BGRA frame, top row first; "" on success.
  std::string write(const uint8_t* bgra);
  // Ends the pictures and muxes in the music of the frames sent, from firstSample of
  // the track at oggPath; "" on success.
  std::string close(int64_t frames, int64_t firstSample, const std::string& oggPath);

 private:
  std::string stopEncoder();
  void removeTemporaries();

  std::string path_;
  std::string picturesPath_;
  std::string musicPath_;
  FrameRate rate_;
  int width_;
  int height_;
  int pipe_ = -1;
  int encoder_ = -1;   // process id
};

}  // namespace capture
