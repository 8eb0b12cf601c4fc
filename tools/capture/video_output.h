// The video of a range, made with the ffmpeg program in two steps. While frames are
// rendered they stream through a pipe into an H.264 (yuv420p) encoder, scaled first by
// ffmpeg's own scaler when a height is asked for, that writes a raw elementary stream
// without B-frames (frames stored in display order, so a raw stream keeps every frame);
// a range rendered in parts makes one stream per part, and the streams of consecutive
// parts simply follow each other. Once the range's length is known the pictures are
// muxed with the music excerpt of exactly that length (sample index = frame x 44100 /
// fps) as AAC, the pictures untouched. Every program runs in a process that dies
// with the capture (children.h). A raw stream carries no timestamps: the muxer
// stamps frame k at exactly k / fps, in a time base of the rate itself where the
// container has one (MP4, MOV), so every frame step is the same and every tool reads
// the rate back as constant.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/capture/capture_options.h"

namespace capture {

// Full path of a program found on PATH, or "" when there is none.
std::string findProgram(const std::string& name);

// What a video needs and a machine without ffmpeg lacks, with the package that has it.
constexpr const char* kNoFfmpeg =
    "the ffmpeg program is needed for --video and is not on PATH (Debian and Ubuntu: "
    "sudo apt-get install ffmpeg)";

// The temporary picture stream of part k of a video, in the video's parts folder.
std::string picturePartPath(const std::string& folder, int part);

// Makes a short video of the real codecs at path and removes it: "" when ffmpeg can
// write that container there, else what it said.
std::string probeContainer(const std::string& path, const FrameRate& rate);

// The size a video is encoded at: the frames' own, or scaled to a height at 4:3.
struct VideoScale {
  int height = 0;                   // 0: the frames' own size
  std::string filter = "lanczos";   // lanczos or nearest
};

// The encoder's threads: a number fixed by the command, never by the machine or by
// --jobs, since x264's pictures depend on it (each thread count makes other, equally good,
// decisions). One keeps up with a renderer at the frames' own size; a scaled video has
// up to 13 times the pixels and gets four.
int encoderThreads(const VideoScale& scale);

class VideoEncoder {
 public:
  // path: the stream to write; output: the video it is part of, for messages; width,
  // height: the frames'.
  VideoEncoder(std::string path, std::string output, const FrameRate& rate, int width, int height,
               VideoScale scale = {});
  ~VideoEncoder();
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  // Starts the encoder; "" on success.
  std::string open();
  // Sends one BGRA frame, top row first; "" on success, else why the encoder stopped.
  std::string write(const uint8_t* bgra);
  // Ends the stream and waits for the encoder; "" when it is complete, "interrupted" when an
  // interrupt stopped it, else what failed, told as the output's (a full disk named).
  std::string finish();

 private:
  std::string failure() const;

  std::string path_;
  std::string output_;
  FrameRate rate_;
  int width_;
  int height_;
  VideoScale scale_;
  int pipe_ = -1;
  int encoder_ = -1;   // process id
  int words_ = -1;     // what the encoder wrote, in memory
  std::string finished_;
};

// Joins the picture streams of parts in order and muxes them, at the rate, with the
// music excerpt (a WAV file of exactly the frames' samples) into path, the output's
// temporary. The parts are removed, also on failure. "" on success, "interrupted" when an
// interrupt stopped it, else what went wrong, told as output's, with ffmpeg's words.
std::string muxVideo(const std::vector<std::string>& parts, const FrameRate& rate,
                     const std::string& music, const std::string& path, const std::string& output);

}  // namespace capture
