#include "tools/capture/video_output.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tools/capture/frame_plan.h"
#include "tools/capture/music_excerpt.h"

extern char** environ;

namespace capture {

namespace {

// Runs a program with arguments; stdinFd (or -1) becomes its standard input, its
// output goes to our standard error. It runs in a process group of its own, so that
// Ctrl-C stops the capture, which then ends the encoder's input, rather than the
// encoder under it. Returns the process id, or -1.
int spawn(const std::vector<std::string>& args, int stdinFd) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdinFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
  else posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 2, 1);   // keep our standard output for the trace
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = -1;
  int result = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return result == 0 ? pid : -1;
}

// Waits for a process; true when it ended with status 0.
bool succeeded(int pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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

// Appends the file at from to the open file descriptor to; "" on success.
std::string appendFile(const std::string& from, int to) {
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
        ::close(in);
        return std::string("cannot join the video's parts: ") + std::strerror(errno);
      }
      done += put;
    }
  }
  ::close(in);
  return problem;
}

// Joins parts[1..] onto parts[0]; "" on success.
std::string joinParts(const std::vector<std::string>& parts) {
  if (parts.size() < 2) return "";
  int out = ::open(parts[0].c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (out < 0) return "cannot open " + parts[0] + ": " + std::strerror(errno);
  std::string problem;
  for (size_t k = 1; k < parts.size() && problem.empty(); ++k) {
    problem = appendFile(parts[k], out);
    unlink(parts[k].c_str());   // joined: its room on the disk goes back at once
  }
  if (::close(out) != 0 && problem.empty()) problem = "cannot write " + parts[0];
  return problem;
}

// Writes the frames' music excerpt to music, then muxes it with the joined pictures.
std::string muxJoined(const std::string& pictures, const FrameRate& rate, int64_t frames,
                      int64_t firstSample, const std::string& oggPath, const std::string& music,
                      const std::string& path) {
  const int64_t samples = firstSampleOf(frames, rate);
  std::string problem = writeMusicExcerpt(oggPath, firstSample, samples, music);
  if (!problem.empty()) return problem;
  std::vector<std::string> args = {findProgram("ffmpeg"), "-hide_banner", "-loglevel", "error",
      "-y", "-r", rateText(rate), "-i", pictures, "-i", music, "-map", "0:v:0",
      "-map", "1:a:0", "-c:v", "copy", "-c:a", "aac", "-b:a", "192k"};
  if (endsWith(path, ".mp4") || endsWith(path, ".mov") || endsWith(path, ".m4v")) {
    args.insert(args.end(), {"-movflags", "+faststart", "-video_track_timescale",
                             std::to_string(rate.num)});
  }
  args.push_back(path);
  int muxer = spawn(args, -1);
  if (muxer < 0 || !succeeded(muxer)) return "the ffmpeg muxer failed for " + path;
  return "";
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

std::string picturePartPath(const std::string& video, int part) {
  char tail[32];
  std::snprintf(tail, sizeof tail, ".part-%03d.h264", part);
  return video + tail;
}

VideoEncoder::VideoEncoder(std::string path, const FrameRate& rate, int width, int height,
                           int threads, VideoScale scale)
    : path_(std::move(path)), rate_(rate), width_(width), height_(height), threads_(threads),
      scale_(std::move(scale)) {}

VideoEncoder::~VideoEncoder() {
  if (encoder_ >= 0) finish();
}

std::string VideoEncoder::open() {
  std::string ffmpeg = findProgram("ffmpeg");
  if (ffmpeg.empty()) return "the ffmpeg program is needed for --video and is not on PATH";
  // A broken pipe must come back as an error from write, not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::string("cannot make a pipe: ") + std::strerror(errno);
  std::string size = std::to_string(width_) + "x" + std::to_string(height_);
  const char* preset = std::getenv("ZENTRIVO_CAPTURE_PRESET");
  std::vector<std::string> args = {ffmpeg, "-hide_banner", "-loglevel", "error", "-y",
      "-f", "rawvideo", "-pix_fmt", "bgra", "-video_size", size, "-framerate", rateText(rate_),
      "-i", "pipe:0", "-an", "-c:v", "libx264", "-preset", preset != nullptr ? preset : "veryfast",
      "-crf", "18", "-pix_fmt", "yuv420p", "-bf", "0"};
  if (scale_.height > 0) args.insert(args.end(), {"-vf", scaleFilter(scale_)});
  if (threads_ > 0) args.insert(args.end(), {"-threads", std::to_string(threads_)});
  args.insert(args.end(), {"-f", "h264", path_});
  encoder_ = spawn(args, fds[0]);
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
      return "the ffmpeg encoder stopped taking frames (" + std::string(std::strerror(errno)) + ")";
    }
    at += sent;
    left -= static_cast<size_t>(sent);
  }
  return "";
}

std::string VideoEncoder::finish() {
  if (encoder_ < 0) return "the ffmpeg encoder was not running";
  if (pipe_ >= 0) ::close(pipe_);
  pipe_ = -1;
  bool fine = succeeded(encoder_);
  encoder_ = -1;
  return fine ? "" : "the ffmpeg encoder failed";
}


std::string muxVideo(const std::vector<std::string>& parts, const FrameRate& rate, int64_t frames,
                     int64_t firstSample, const std::string& oggPath, const std::string& path) {
  const std::string music = path + ".music.wav";
  std::string problem = parts.empty() ? "no pictures to mux" : joinParts(parts);
  if (problem.empty()) {
    problem = muxJoined(parts[0], rate, frames, firstSample, oggPath, music, path);
  }
  for (const std::string& part : parts) unlink(part.c_str());
  unlink(music.c_str());
  return problem;
}

}  // namespace capture
