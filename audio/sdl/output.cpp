// The sound output over SDL2 audio: its callback asks for each 2048-frame buffer.
#include "audio/output.h"

#include <SDL.h>

#include <algorithm>

namespace audio::output {
namespace {
constexpr int kBufferFrames = 2048;  // 46 ms: a loaded machine's scheduling stays inside it

SDL_AudioDeviceID device = 0;
FillFunction filler = nullptr;
int64_t delivered = 0;  // touched by the callback, or with the device locked

// The device asks for a buffer: it plays the one before while this one is filled.
void callback(void*, Uint8* out, int length) {
  const int frames = length / 4;  // 2 channels x 16 bits
  filler(reinterpret_cast<int16_t*>(out), frames);
  delivered += frames;
}
}  // namespace

bool open(int rate, FillFunction fill, std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = callback;
  SDL_AudioSpec have{};
  filler = fill;
  delivered = 0;
  device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

void start() { SDL_PauseAudioDevice(device, 0); }

void close() {
  if (device == 0) return;
  SDL_CloseAudioDevice(device);
  device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void lock() {
  if (device != 0) SDL_LockAudioDevice(device);
}

void unlock() {
  if (device != 0) SDL_UnlockAudioDevice(device);
}

// All but the buffer now playing: SDL's position moves only when the device takes one.
int64_t heardFrames() { return std::max<int64_t>(0, delivered - kBufferFrames); }

int64_t deliveredFrames() { return delivered; }

int64_t stepFrames() { return kBufferFrames; }

}  // namespace audio::output
