// The music layer over libvorbisfile and SDL2 audio.
#include "audio/music.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "audio/clock_smoother.h"

namespace audio {

struct Stream {
  OggVorbis_File file{};
  long fileRate = 44100;
  SDL_AudioStream* converter = nullptr;  // file format -> 16-bit stereo at the mix rate
  bool ended = false;                    // every sample decoded
};

namespace {
constexpr int kBufferFrames = 2048;  // 46 ms: a loaded machine's scheduling stays inside it

bool initialised = false;
SDL_AudioDeviceID device = 0;
int mixRate = 44100;

// Shared with the device callback; touched only with the device locked.
Stream* opened = nullptr;
Stream* playing = nullptr;
int channelVolume = 255;
int64_t startFrame = 0;       // mix-rate frame the play or the last time set started at
int64_t framesDelivered = 0;  // frames handed to the device since then

// The clock has a lock of its own, held only for a moment, so that reading it never
// waits for the callback's decoding.
std::mutex clockMutex;
ClockSmoother smoother;           // guarded by clockMutex
const Stream* clockStream = nullptr;  // the stream the clock tells the time of; clockMutex

double secondsNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The frames the listener has heard: all but the buffer now playing.
double heardSeconds() {
  const int64_t heard = std::max<int64_t>(0, framesDelivered - kBufferFrames);
  return static_cast<double>(startFrame + heard) / mixRate;
}

// Decodes until the converter holds `bytes` bytes or the file ends.
void decodeAhead(Stream& s, int bytes) {
  char pcm[4096];
  while (!s.ended && SDL_AudioStreamAvailable(s.converter) < bytes) {
    int section = 0;
    long got = ov_read(&s.file, pcm, sizeof pcm, 0, 2, 1, &section);
    if (got == OV_HOLE) continue;
    if (got <= 0) {
      s.ended = true;
      SDL_AudioStreamFlush(s.converter);
      break;
    }
    SDL_AudioStreamPut(s.converter, pcm, static_cast<int>(got));
  }
}

// The device asks for more: the stream's next samples, silence after its end.
void fill(void*, Uint8* out, int length) {
  std::memset(out, 0, static_cast<size_t>(length));
  if (playing == nullptr) return;
  {
    std::lock_guard<std::mutex> hold(clockMutex);
    smoother.anchor(heardSeconds(), secondsNow());
  }
  decodeAhead(*playing, length);
  const int got = std::max(0, SDL_AudioStreamGet(playing->converter, out, length));
  if (channelVolume < 255) {
    auto* samples = reinterpret_cast<int16_t*>(out);
    for (int i = 0; i < got / 2; ++i) samples[i] = static_cast<int16_t>(samples[i] * channelVolume / 255);
  }
  framesDelivered += length / 4;  // 2 channels x 16 bits; silence past the end counts too
}

// Runs f with the device callback kept out.
template <typename F>
auto locked(F f) {
  if (device != 0) SDL_LockAudioDevice(device);
  auto result = f();
  if (device != 0) SDL_UnlockAudioDevice(device);
  return result;
}

void closeStream(Stream* s) {
  if (s == nullptr) return;
  ov_clear(&s->file);
  SDL_FreeAudioStream(s->converter);
  delete s;
}

// Restarts the stream's decoding at a frame of the file.
void seekTo(Stream& s, int64_t fileFrame) {
  ov_pcm_seek(&s.file, fileFrame);
  SDL_AudioStreamClear(s.converter);
  s.ended = false;
}
}  // namespace

bool init(int rate) {
  if (initialised) return device != 0;
  initialised = true;
  mixRate = rate;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "Warning: no audio output (%s); the music is silent and its clock runs in real time.\n",
                 SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = fill;
  SDL_AudioSpec have{};
  device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    std::fprintf(stderr, "Warning: no audio device (%s); the music is silent and its clock runs in real time.\n",
                 SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

bool hasDevice() { return device != 0; }

Stream* openStream(const char* path) {
  auto* s = new Stream;
  if (ov_fopen(path, &s->file) != 0) {
    delete s;
    return nullptr;
  }
  vorbis_info* info = ov_info(&s->file, -1);
  s->fileRate = info->rate;
  s->converter = SDL_NewAudioStream(AUDIO_S16LSB, static_cast<Uint8>(info->channels),
                                    static_cast<int>(info->rate), AUDIO_S16SYS, 2, mixRate);
  if (s->converter == nullptr) {
    ov_clear(&s->file);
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
    startFrame = ov_pcm_tell(&stream->file) * mixRate / stream->fileRate;
    framesDelivered = 0;
    std::lock_guard<std::mutex> hold(clockMutex);
    clockStream = stream;
    smoother.reset(static_cast<double>(startFrame) / mixRate, secondsNow(), device != 0);
    return 0;
  });
  if (device != 0) SDL_PauseAudioDevice(device, 0);
  return true;
}

void setStreamTime(Stream* stream, int milliseconds) {
  if (stream == nullptr) return;
  locked([&] {
    const int64_t ms = std::max(0, milliseconds);
    seekTo(*stream, ms * stream->fileRate / 1000);
    if (playing == stream) {
      startFrame = ms * mixRate / 1000;
      framesDelivered = 0;
      std::lock_guard<std::mutex> hold(clockMutex);
      smoother.reset(static_cast<double>(ms) / 1000.0, secondsNow(), device != 0);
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
    if (device == 0) return streamTimeMs(stream);
    return static_cast<int>(heardSeconds() * 1000.0);
  });
}

void shutdown() {
  if (device != 0) {
    SDL_CloseAudioDevice(device);
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
