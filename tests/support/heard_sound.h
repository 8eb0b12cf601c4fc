// What the sound device has played since the music started: the reference a test holds
// the music clock to. The clock follows what is heard, and SDL's dummy device (a thread
// that sleeps a buffer's time between buffers) falls behind the wall clock on a busy
// machine, so what it has played is the measure, not the time that passed.
#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

#include "audio/output.h"

namespace testing_support {

class HeardSound {
 public:
  // Starts the music with `play` (playMusic) and marks that moment. A buffer the device
  // takes during the call leaves the moment known to within that buffer.
  template <typename Play>
  void start(Play&& play) {
    before_ = audio::output::deliveredFrames();
    play();
    after_ = audio::output::deliveredFrames();
  }

  // Marks this moment of music that plays already.
  void mark() { before_ = after_ = audio::output::deliveredFrames(); }

  // Seconds played since the mark, at least and at most.
  double atLeast() const { return static_cast<double>(audio::output::heardFrames() - after_) / kRate; }
  double atMost() const { return static_cast<double>(audio::output::heardFrames() - before_) / kRate; }

  // Waits until at least `seconds` are played, for up to `wallSeconds`; false when not.
  bool waitFor(double seconds, double wallSeconds = 20.0) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (atLeast() < seconds) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

 private:
  static constexpr double kRate = 44100.0;
  int64_t before_ = 0;
  int64_t after_ = 0;
};

}  // namespace testing_support
