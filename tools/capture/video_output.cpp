#include "tools/capture/video_output.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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
// output goes to our standard error. Returns the process id, or -1.
int spawn(const std::vector<std::string>& args, int stdinFd) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdinFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
  else posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 2, 1);   // keep our standard output for the trace
  pid_t pid = -1;
  int result = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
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

// Whether text ends with tail.
bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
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

VideoOutput::VideoOutput(std::string path, const FrameRate& rate, int width, int height)
    : path_(std::move(path)), rate_(rate), width_(width), height_(height) {
  picturesPath_ = path_ + ".pictures.mkv";
  musicPath_ = path_ + ".music.wav";
}

VideoOutput::~VideoOutput() {
  if (encoder_ >= 0) stopEncoder();
  removeTemporaries();
}

std::string VideoOutput::open() {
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
      "-crf", "18", "-pix_fmt", "yuv420p", "-r", rateText(rate_), picturesPath_};
  encoder_ = spawn(args, fds[0]);
  ::close(fds[0]);
  if (encoder_ < 0) {
    ::close(fds[1]);
    return "cannot start " + ffmpeg;
  }
  pipe_ = fds[1];
  return "";
}

std::string VideoOutput::write(const uint8_t* bgra) {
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

std::string VideoOutput::stopEncoder() {
  if (pipe_ >= 0) ::close(pipe_);
  pipe_ = -1;
  bool fine = succeeded(encoder_);
  encoder_ = -1;
  return fine ? "" : "the ffmpeg encoder failed";
}

std::string VideoOutput::close(int64_t frames, int64_t firstSample, const std::string& oggPath) {
  std::string problem = stopEncoder();
  if (!problem.empty()) return problem;
  const int64_t samples = firstSampleOf(frames, rate_);
  problem = writeMusicExcerpt(oggPath, firstSample, samples, musicPath_);
  if (!problem.empty()) return problem;
  std::vector<std::string> args = {findProgram("ffmpeg"), "-hide_banner", "-loglevel", "error",
      "-y", "-i", picturesPath_, "-i", musicPath_, "-map", "0:v:0", "-map", "1:a:0",
      "-c:v", "copy", "-c:a", "aac", "-b:a", "192k"};
  if (endsWith(path_, ".mp4") || endsWith(path_, ".mov") || endsWith(path_, ".m4v")) {
    args.insert(args.end(), {"-movflags", "+faststart"});
  }
  args.push_back(path_);
  int muxer = spawn(args, -1);
  if (muxer < 0 || !succeeded(muxer)) return "the ffmpeg muxer failed for " + path_;
  removeTemporaries();
  return "";
}

void VideoOutput::removeTemporaries() {
  unlink(picturesPath_.c_str());
  unlink(musicPath_.c_str());
}

}  // namespace capture
