// Moves frames from the render thread to the writers. A fixed pool of frame buffers
// bounds the memory: when every buffer is still being written, the render thread
// waits for one, so no frame is ever dropped or doubled. Writers that need the order
// (video, contact sheet) run on one thread in frame order; PNG files are written by a
// few threads in any order. A buffer returns to the pool when every writer is done.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace capture {

// One captured frame: BGRA, top row first.
struct Frame {
  int64_t index = 0;
  double time = 0.0;
  std::vector<uint8_t> bgra;
  int writersLeft = 0;
};

// A writer returns "" when the frame went out, else what went wrong.
using FrameWriter = std::function<std::string(const Frame&)>;

class FramePipeline {
 public:
  // ordered: called for every frame in order on one thread (may be empty);
  // unordered: called for every frame on pngThreads threads (may be empty).
  FramePipeline(int width, int height, int poolSize, FrameWriter ordered, FrameWriter unordered,
                int pngThreads);
  ~FramePipeline();
  FramePipeline(const FramePipeline&) = delete;
  FramePipeline& operator=(const FramePipeline&) = delete;

  // A free buffer for the next frame; waits while all are in use.
  Frame* acquire();
  // Hands a filled frame to the writers.
  void submit(Frame* frame);
  // Waits until every submitted frame is written, then stops the threads.
  void finish();
  // The first writer failure ("" while none); once set, writers skip their work.
  std::string failure();
  // Frames fully written so far.
  int64_t written();
  // Time the render thread spent waiting for a free buffer, in seconds.
  double waitedSeconds() const { return waited_; }

 private:
  struct Lane {
    std::deque<Frame*> queue;
    std::condition_variable ready;
  };
  void run(Lane& lane, const FrameWriter& writer);
  void release(Frame* frame);

  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<Frame> frames_;
  std::vector<Frame*> free_;
  Lane orderedLane_;
  Lane unorderedLane_;
  FrameWriter ordered_;
  FrameWriter unordered_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
  std::string failure_;
  int64_t written_ = 0;
  double waited_ = 0.0;
};

}  // namespace capture
