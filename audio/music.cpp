// The music layer's playback and clock, over the system's sound output (audio/output.h).
#include "audio/music.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

#include "audio/clock_smoother.h"
#include "audio/output.h"
#include "audio/stream_decoder.h"
#include "platform/standard_streams.h"

namespace audio {

struct Stream {
  StreamDecoder decoder;
};

namespace {
bool initialised = false;
bool deviceOpen = false;
int mixRate = 44100;

// Shared with the output's fill; touched only with the output locked.
Stream* opened = nullptr;
Stream* playing = nullptr;
int channelVolume = 255;
int64_t startFrame = 0;   // mix-rate frame the play or the last time set started at
int64_t deliveredAt = 0;  // the output's delivered frames at that moment

// The clock has a lock of its own, held only for a moment, so that reading it never
// waits for the fill's decoding.
std::mutex clockMutex;
ClockSmoother smoother;               // guarded by clockMutex
const Stream* clockStream = nullptr;  // the stream the clock tells the time of; clockMutex

double secondsNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The stream position the listener hears, in seconds.
double heardSeconds() {
  const int64_t heard = std::max<int64_t>(0, output::heardFrames() - deliveredAt);
  return static_cast<double>(startFrame + heard) / mixRate;
}

// The output asks for more: the stream's next samples, silence after its end.
bool fill(int16_t* samples, int frames) {
  std::fill(samples, samples + 2 * frames, int16_t{0});
  if (playing == nullptr) return false;
  {
    std::lock_guard<std::mutex> hold(clockMutex);
    smoother.anchor(heardSeconds(), secondsNow());
  }
  const int got = decodeFrames(playing->decoder, samples, frames);
  if (channelVolume < 255) {
    for (int i = 0; i < 2 * got; ++i) samples[i] = static_cast<int16_t>(samples[i] * channelVolume / 255);
  }
  return true;
}

// Runs f with the output's fill kept out.
template <typename F>
auto locked(F f) {
  output::lock();
  auto result = f();
  output::unlock();
  return result;
}

void closeStream(Stream* s) {
  if (s == nullptr) return;
  closeDecoder(s->decoder);
  delete s;
}
}  // namespace

bool init(int rate) {
  if (initialised) return deviceOpen;
  initialised = true;
  mixRate = rate;
  std::string why;
  deviceOpen = output::open(rate, fill, why);
  {
    // A device that stops reporting holds the clock; the silent clock runs on.
    std::lock_guard<std::mutex> hold(clockMutex);
    smoother.setDeviceStep(deviceOpen ? static_cast<double>(output::stepFrames()) / rate : 0.0);
  }
  if (!deviceOpen) {
    platform::writeMessage(stderr,
                           "Warning: no audio device (%s); the music is silent and its clock runs in real time.\n",
                           why.c_str());
  }
  return deviceOpen;
}

bool hasDevice() { return deviceOpen; }

Stream* openStream(const char* path) {
  auto* s = new Stream;
  if (!openDecoder(s->decoder, path, mixRate)) {
    delete s;
    return nullptr;
  }
  Stream* previous = locked([&] {
    Stream* old = opened;
    if (playing == old) playing = nullptr;
    std::lock_guard<std::mutex> hold(clockMutex);
    if (clockStream == old) clockStream = nullptr;
    opened = s;
    return old;
  });
  closeStream(previous);
  return s;
}

void setVolume(int, int volume) {
  locked([&] {
    channelVolume = std::clamp(volume, 0, 255);
    return 0;
  });
}

bool playStream(int, Stream* stream) {
  if (stream == nullptr) return false;
  locked([&] {
    playing = stream;
    channelVolume = 255;  // a stream starts at full volume on its channel
    startFrame = decoderFileFrame(stream->decoder) * mixRate / stream->decoder.fileRate;
    deliveredAt = output::deliveredFrames();
    std::lock_guard<std::mutex> hold(clockMutex);
    clockStream = stream;
    smoother.reset(static_cast<double>(startFrame) / mixRate, secondsNow(), deviceOpen);
    return 0;
  });
  if (deviceOpen) output::start();
  return true;
}

void setStreamTime(Stream* stream, int milliseconds) {
  if (stream == nullptr) return;
  locked([&] {
    const int64_t ms = std::max(0, milliseconds);
    seekDecoder(stream->decoder, ms * stream->decoder.fileRate / 1000);
    if (playing == stream) {
      startFrame = ms * mixRate / 1000;
      deliveredAt = output::deliveredFrames();
      std::lock_guard<std::mutex> hold(clockMutex);
      smoother.reset(static_cast<double>(ms) / 1000.0, secondsNow(), deviceOpen);
    }
    return 0;
  });
}

int streamTimeMs(Stream* stream) {
  std::lock_guard<std::mutex> hold(clockMutex);
  if (stream == nullptr || stream != clockStream) return 0;
  return static_cast<int>(smoother.read(secondsNow()) * 1000.0);
}

void setLead(Stream* stream, double seconds) {
  std::lock_guard<std::mutex> hold(clockMutex);
  if (stream != nullptr && stream == clockStream) smoother.setLead(seconds, secondsNow());
}

int rawDeviceTimeMs(Stream* stream) {
  return locked([&] {
    if (stream == nullptr || stream != playing) return 0;
    if (!deviceOpen) return streamTimeMs(stream);
    return static_cast<int>(heardSeconds() * 1000.0);
  });
}

void shutdown() {
  if (deviceOpen) {
    output::close();
    deviceOpen = false;
  }
  playing = nullptr;
  {
    std::lock_guard<std::mutex> hold(clockMutex);
    clockStream = nullptr;
  }
  closeStream(opened);
  opened = nullptr;
  initialised = false;
}

}  // namespace audio
