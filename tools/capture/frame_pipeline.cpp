/*
 * Passes a fixed set of frame buffers round a circle. acquire takes one from the free list, submit
 * queues it on each lane that has a writer, the lane threads run those writers, and release
 * returns it after the last. One mutex guards the free list, both queues and the failure text.
 * Nothing may be submitted after finish, since no thread would be left to write it.
 */
#include "tools/capture/frame_pipeline.h"

#include <chrono>

namespace capture {

FramePipeline::FramePipeline(int width, int height, int poolSize, FrameWriter ordered,
                             FrameWriter unordered, int pngThreads)
    : frames_(static_cast<size_t>(poolSize)), ordered_(std::move(ordered)),
      unordered_(std::move(unordered)) {
  for (Frame& frame : frames_) {
    frame.bgra.resize(static_cast<size_t>(width) * height * 4);
    // These pointers stay good because frames_ is never resized after this loop.
    free_.push_back(&frame);
  }
  if (ordered_) threads_.emplace_back([this] { run(orderedLane_, ordered_); });
  if (unordered_) {
    for (int i = 0; i < pngThreads; ++i) {
      threads_.emplace_back([this] { run(unorderedLane_, unordered_); });
    }
  }
}

FramePipeline::~FramePipeline() { finish(); }

Frame* FramePipeline::acquire() {
  std::unique_lock lock(mutex_);
  if (free_.empty()) {
    auto begin = std::chrono::steady_clock::now();
    freed_.wait(lock, [this] { return !free_.empty(); });
    waited_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }
  Frame* frame = free_.back();
  free_.pop_back();
  return frame;
}

void FramePipeline::submit(Frame* frame) {
  std::unique_lock lock(mutex_);
  // Set before either lane sees the frame: with both writers it starts at 2, and the release that
  // brings it to 0 frees the buffer.
  frame->writersLeft = (ordered_ ? 1 : 0) + (unordered_ ? 1 : 0);
  if (frame->writersLeft == 0) {
    ++written_;
    free_.push_back(frame);
    return;
  }
  if (ordered_) {
    orderedLane_.queue.push_back(frame);
    orderedLane_.ready.notify_one();
  }
  if (unordered_) {
    unorderedLane_.queue.push_back(frame);
    unorderedLane_.ready.notify_one();
  }
}

void FramePipeline::run(Lane& lane, const FrameWriter& writer) {
  for (;;) {
    Frame* frame = nullptr;
    bool skip = false;
    {
      std::unique_lock lock(mutex_);
      lane.ready.wait(lock, [&] { return stopping_ || !lane.queue.empty(); });
      // Testing the queue and not stopping_ lets a stopping lane drain what was already submitted.
      if (lane.queue.empty()) return;
      frame = lane.queue.front();
      lane.queue.pop_front();
      // After a failure frames still pass through unwritten, so that their buffers return and
      // acquire cannot wait forever.
      skip = !failure_.empty();
    }
    std::string problem = skip ? std::string() : writer(*frame);
    {
      std::unique_lock lock(mutex_);
      if (!problem.empty() && failure_.empty()) failure_ = problem;
    }
    release(frame);
  }
}

void FramePipeline::release(Frame* frame) {
  std::unique_lock lock(mutex_);
  if (--frame->writersLeft > 0) return;
  ++written_;
  free_.push_back(frame);
  freed_.notify_one();
}

void FramePipeline::finish() {
  {
    std::unique_lock lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
    orderedLane_.ready.notify_all();
    unorderedLane_.ready.notify_all();
  }
  // Joined without the lock, which the threads need to drain their queues.
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}

std::string FramePipeline::failure() {
  std::unique_lock lock(mutex_);
  return failure_;
}

int64_t FramePipeline::written() {
  std::unique_lock lock(mutex_);
  return written_;
}

}  // namespace capture
