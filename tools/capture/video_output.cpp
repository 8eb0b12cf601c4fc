#include "tools/capture/video_output.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tools/capture/children.h"
#include "tools/capture/frame_plan.h"
#include "tools/capture/headless_gl.h"
#include "tools/capture/interrupts.h"
#include "tools/capture/output_faults.h"
#include "tools/capture/temporary_files.h"

namespace capture {

namespace {

// Waits for a program; true when it ended with status 0. An interrupt of the capture
// stops the wait and the program: what it was making is not wanted any more.
bool succeeded(pid_t pid) {
  int status = 0;
  for (;;) {
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) break;
    if (ended < 0 && errno != EINTR) return false;
    if (interruptRequested()) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return false;
    }
    usleep(5000);
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The first line of what a program wrote into a file (its error), or "".
std::string firstLineOf(int fd) {
  char text[400] = "";
  const ssize_t got = pread(fd, text, sizeof text - 1, 0);
  std::string line(text, got > 0 ? static_cast<size_t>(got) : 0);
  line = line.substr(0, line.find('\n'));
  while (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Runs ffmpeg to its end; "" on success, else the first line it wrote. Its words go
// to a file in memory: the disk may be the very thing that is full.
std::string runFfmpeg(const std::vector<std::string>& args) {
  const int words = memfd_create("ffmpeg-messages", MFD_CLOEXEC);
  if (words < 0) return std::string("cannot keep ffmpeg's messages: ") + std::strerror(errno);
  const pid_t pid = startProgram(args, -1, words);
  std::string problem;
  if (pid < 0) {
    problem = "cannot start " + args[0];
  } else if (!succeeded(pid)) {
    const std::string said = firstLineOf(words);
    problem = interruptRequested() ? "interrupted" : said.empty() ? "ffmpeg failed" : "ffmpeg: " + said;
  }
  ::close(words);
  return problem;
}

// A rate as ffmpeg reads it: "num/den".
std::string rateText(const FrameRate& rate) {
  return std::to_string(rate.num) + "/" + std::to_string(rate.den);
}

// The filter that scales the frames to the video's size; the scaler takes them to
// yuv420p in the same pass, so the colour is subsampled only at the final size.
std::string scaleFilter(const VideoScale& scale) {
  const char* flags = scale.filter == "nearest" ? "neighbor" : "lanczos";
  return "scale=" + std::to_string(videoWidthFor(scale.height)) + ":" +
         std::to_string(scale.height) + ":flags=" + flags;
}

// Whether text ends with tail.
bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Appends the file at from to the open file descriptor to; "" on success, else the
// failure, told as one of the output's.
std::string appendFile(const std::string& from, int to, const std::string& output) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return "cannot read " + from + ": " + std::strerror(errno);
  std::vector<char> buffer(1 << 20);
  std::string problem;
  for (;;) {
    ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) problem = "cannot read " + from + ": " + std::strerror(errno);
    if (got <= 0) break;
    for (ssize_t done = 0; done < got;) {
      ssize_t put = ::write(to, buffer.data() + done, static_cast<size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) {
        const int error = errno;
        ::close(in);
        return writeFailure(output, folderOf(from), error);
      }
      done += put;
    }
  }
  ::close(in);
  return problem;
}

// Joins parts[1..] onto parts[0]; "" on success.
std::string joinParts(const std::vector<std::string>& parts, const std::string& output) {
  if (parts.size() < 2) return "";
  int out = ::open(parts[0].c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (out < 0) return "cannot open " + parts[0] + ": " + std::strerror(errno);
  std::string problem;
  for (size_t k = 1; k < parts.size() && problem.empty(); ++k) {
    problem = appendFile(parts[k], out, output);
    unlink(parts[k].c_str());   // joined: its room on the disk goes back at once
  }
  if (::close(out) != 0 && problem.empty()) problem = writeFailure(output, folderOf(parts[0]), errno);
  return problem;
}

// The muxer's arguments for the container a path names: MP4, MOV and M4V keep time
// in a time base of the rate itself.
void addContainerOptions(std::vector<std::string>& args, const FrameRate& rate,
                         const std::string& path) {
  if (endsWith(path, ".mp4") || endsWith(path, ".mov") || endsWith(path, ".m4v")) {
    args.insert(args.end(), {"-movflags", "+faststart", "-video_track_timescale",
                             std::to_string(rate.num)});
  }
}

}  // namespace

std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return "";
  std::string folders = path;
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string candidate = end > start ? folders.substr(start, end - start) : std::string(1, '.');
    candidate.push_back('/');
    candidate.append(name);
    struct stat info {};
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    start = end + 1;
  }
  return "";
}

std::string picturePartPath(const std::string& folder, int part) {
  char name[32];
  std::snprintf(name, sizeof name, "/part-%03d.h264", part);
  return folder + name;
}

std::string probeContainer(const std::string& path, const FrameRate& rate) {
  // Two frames of a small picture and a little silence, the codecs of the real video.
  const std::string seconds = "0.1";
  std::vector<std::string> args = {findProgram("ffmpeg"), "-hide_banner", "-loglevel", "error",
      "-y", "-f", "lavfi", "-i", "color=size=64x48:rate=" + rateText(rate) + ":duration=" + seconds,
      "-f", "lavfi", "-i", "anullsrc=sample_rate=44100:channel_layout=stereo", "-t", seconds,
      "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac"};
  addContainerOptions(args, rate, path);
  args.push_back(path);
  std::string problem = runFfmpeg(args);
  unlink(path.c_str());
  return problem;
}

int encoderThreads(const VideoScale& scale) { return scale.height > kFrameHeight ? 4 : 1; }

VideoEncoder::VideoEncoder(std::string path, std::string output, const FrameRate& rate, int width,
                           int height, VideoScale scale)
    : path_(std::move(path)), output_(std::move(output)), rate_(rate), width_(width),
      height_(height), scale_(std::move(scale)) {}

VideoEncoder::~VideoEncoder() {
  if (encoder_ >= 0) finish();
  if (words_ >= 0) ::close(words_);
}

std::string VideoEncoder::failure() const {
  const std::string said = firstLineOf(words_);
  return writeFailure(output_, folderOf(path_),
                      said.empty() ? std::string("the ffmpeg encoder failed") : "ffmpeg: " + said);
}

std::string VideoEncoder::open() {
  std::string ffmpeg = findProgram("ffmpeg");
  if (ffmpeg.empty()) return kNoFfmpeg;
  // A broken pipe must come back as an error from write, not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  // Its words go to a file in memory (the disk may be the very thing that is full), and
  // become the failure's.
  words_ = memfd_create("ffmpeg-encoder-messages", MFD_CLOEXEC);
  if (words_ < 0) return std::string("cannot keep ffmpeg's messages: ") + std::strerror(errno);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::string("cannot make a pipe: ") + std::strerror(errno);
  std::string size = std::to_string(width_) + "x" + std::to_string(height_);
  const char* preset = std::getenv("ZENTRIVO_CAPTURE_PRESET");
  std::vector<std::string> args = {ffmpeg, "-hide_banner", "-loglevel", "error", "-y",
      "-f", "rawvideo", "-pix_fmt", "bgra", "-video_size", size, "-framerate", rateText(rate_),
      "-i", "pipe:0", "-an", "-c:v", "libx264", "-preset", preset != nullptr ? preset : "veryfast",
      "-crf", "18", "-pix_fmt", "yuv420p", "-bf", "0"};
  if (scale_.height > 0) args.insert(args.end(), {"-vf", scaleFilter(scale_)});
  args.insert(args.end(), {"-threads", std::to_string(encoderThreads(scale_))});
  args.insert(args.end(), {"-f", "h264", path_});
  encoder_ = startProgram(args, fds[0], words_);
  ::close(fds[0]);
  if (encoder_ < 0) {
    ::close(fds[1]);
    return "cannot start " + ffmpeg;
  }
  pipe_ = fds[1];
  return "";
}

std::string VideoEncoder::write(const uint8_t* bgra) {
  size_t left = static_cast<size_t>(width_) * height_ * 4;
  const uint8_t* at = bgra;
  while (left > 0) {
    ssize_t sent = ::write(pipe_, at, left);
    if (sent < 0) {
      if (errno == EINTR) continue;
      // The encoder stopped taking frames: why is in its words, once it has ended.
      const std::string stopped = std::strerror(errno);
      const std::string problem = finish();
      return problem.empty() ? "the ffmpeg encoder stopped taking frames (" + stopped + ")" : problem;
    }
    at += sent;
    left -= static_cast<size_t>(sent);
  }
  return "";
}

std::string VideoEncoder::finish() {
  if (encoder_ < 0) return finished_;
  if (pipe_ >= 0) ::close(pipe_);
  pipe_ = -1;
  const bool fine = succeeded(encoder_);
  encoder_ = -1;
  finished_ = fine ? "" : interruptRequested() ? "interrupted" : failure();
  return finished_;
}


std::string muxVideo(const std::vector<std::string>& parts, const FrameRate& rate,
                     const std::string& music, const std::string& path, const std::string& output) {
  std::string problem = parts.empty() ? "no pictures to mux" : joinParts(parts, output);
  if (problem.empty()) {
    std::vector<std::string> args = {findProgram("ffmpeg"), "-hide_banner", "-loglevel", "error",
        "-y", "-r", rateText(rate), "-i", parts[0], "-i", music, "-map", "0:v:0",
        "-map", "1:a:0", "-c:v", "copy", "-c:a", "aac", "-b:a", "192k"};
    addContainerOptions(args, rate, path);
    args.push_back(path);
    problem = runFfmpeg(args);
    if (!problem.empty() && problem != "interrupted") {
      problem = writeFailure(output, folderOf(path), problem);
    }
  }
  for (const std::string& part : parts) unlink(part.c_str());
  return problem;
}

}  // namespace capture
