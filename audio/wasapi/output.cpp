// The sound output over WASAPI: a shared-mode stream on the default render device (the
// engine converts our 16-bit stereo to its own format), kept full by a thread of ours that
// wakes each time the engine has taken a period. The heard position is the engine's own
// clock (IAudioClock), which counts what has reached the speaker, not what was handed over:
// a silence the system puts in does not move it.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <audioclient.h>
#include <mmdeviceapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "audio/windows/outputs.h"
#include "platform/standard_streams.h"

namespace audio::output {
namespace {
// 40 ms (100 ns units) queued ahead: room for our thread to wake 30 ms late, and short
// enough for an engine that counts what it was handed rather than what it played (Wine's,
// whose position strays from the sound by up to about the buffer's length less its own
// 20 to 30 ms) to stay near the sound.
constexpr REFERENCE_TIME kBufferTime = 400000;
constexpr DWORD kWaitMs = 100;                   // the longest wait for the engine's event
constexpr DWORD kIdleWaitMs = 50;                // how often an idle output looks again

IAudioClient* client = nullptr;
IAudioRenderClient* render = nullptr;
IAudioClock* engineClock = nullptr;
HANDLE ready = nullptr;  // signalled by the engine each period
HANDLE wake = nullptr;   // signalled by start() and close()
bool comStarted = false; // open() initialised COM on its thread
FillFunction filler = nullptr;
int sampleRate = 44100;
UINT32 bufferFrames = 0;
UINT64 clockFrequency = 1;
int64_t periodFrames = 441;

std::mutex fillMutex;  // held while filling; lock() takes it too
int64_t delivered = 0;   // frames handed over since open
int64_t heardBase = 0;   // frames delivered before the engine's clock last started from 0
bool lost = false;       // the device went away: the stream goes on silently in real time
std::chrono::steady_clock::time_point lostSince;
int64_t lostAt = 0;      // frames heard when it went
std::thread feeder;
std::atomic<bool> stopping{false};

template <typename T>
void release(T*& object) {
  if (object != nullptr) object->Release();
  object = nullptr;
}

void releaseAll() {
  release(engineClock);
  release(render);
  release(client);
  if (ready != nullptr) CloseHandle(ready);
  if (wake != nullptr) CloseHandle(wake);
  ready = wake = nullptr;
  if (comStarted) CoUninitialize();
  comStarted = false;
}

// A failed step of opening, with its result in `why`.
bool failed(const char* step, HRESULT result, std::string& why) {
  char text[96];
  std::snprintf(text, sizeof text, "WASAPI: %s failed (0x%08lx)", step, static_cast<unsigned long>(result));
  why = text;
  releaseAll();
  return false;
}

// Frames the engine's clock says have been played since it last started from 0.
int64_t engineFrames() {
  UINT64 position = 0;
  if (engineClock == nullptr || FAILED(engineClock->GetPosition(&position, nullptr))) return 0;
  return static_cast<int64_t>(position * static_cast<UINT64>(sampleRate) / clockFrequency);
}

// The device is gone: from now on the stream plays on in real time, unheard.
void loseDevice() {
  lostAt = heardBase + std::min(engineFrames(), delivered - heardBase);
  lostSince = std::chrono::steady_clock::now();
  lost = true;
}

// Frames the silent stream of a lost device has reached by now.
int64_t lostFrames() {
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - lostSince).count();
  return lostAt + static_cast<int64_t>(seconds * sampleRate);
}

// Fills the free part of the engine's buffer; false when no stream plays (nothing written).
bool topUp() {
  std::lock_guard<std::mutex> hold(fillMutex);
  if (lost) {
    // Decoding keeps pace with real time, so the clock and the music stay together.
    static int16_t scratch[2 * 4096];
    const int frames = static_cast<int>(std::clamp<int64_t>(lostFrames() - delivered, 0, 4096));
    if (!filler(scratch, frames)) return false;
    delivered += frames;
    return true;
  }
  UINT32 padding = 0;
  HRESULT result = client->GetCurrentPadding(&padding);
  if (result == AUDCLNT_E_DEVICE_INVALIDATED) {
    loseDevice();
    return true;
  }
  const UINT32 free = SUCCEEDED(result) ? bufferFrames - std::min(padding, bufferFrames) : 0;
  BYTE* data = nullptr;
  if (free == 0 || FAILED(render->GetBuffer(free, &data))) {
    // Nothing to write: the fill still tells the layer where the sound is.
    int16_t none[2];
    return filler(none, 0);
  }
  if (!filler(reinterpret_cast<int16_t*>(data), static_cast<int>(free))) {
    render->ReleaseBuffer(0, 0);
    return false;
  }
  render->ReleaseBuffer(free, 0);
  delivered += free;
  return true;
}

// Keeps the buffer full while a stream plays; an idle output stops the engine and drops
// what it holds, so that the next stream is heard at once and its clock starts from 0.
void feed() {
  const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);  // as audio threads are
  bool running = false;
  bool refused = false;  // the last start failed (told once until one succeeds)
  while (!stopping) {
    const bool playing = topUp();
    if (playing && !running && !lost) {
      // A start the engine refuses (Wine's, when its sound server does not uncork the stream)
      // is tried again at the next wake: the buffer stays full until then.
      const HRESULT started = client->Start();
      running = SUCCEEDED(started);
      if (!running && !refused) {
        platform::writeMessage(stderr, "Warning: WASAPI: the sound did not start (0x%08lx); trying again.\n",
                               static_cast<unsigned long>(started));
      }
      refused = !running;
    } else if (!playing && running) {
      client->Stop();
      client->Reset();
      std::lock_guard<std::mutex> hold(fillMutex);
      heardBase = delivered;
      running = false;
    }
    if (lost) {
      Sleep(10);
    } else {
      const HANDLE events[] = {ready, wake};
      WaitForMultipleObjects(2, events, FALSE, running ? kWaitMs : kIdleWaitMs);
    }
  }
  if (running && !lost) client->Stop();
  if (com) CoUninitialize();
}

bool openWasapi(int rate, FillFunction fill, std::string& why) {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  comStarted = SUCCEEDED(com);
  IMMDeviceEnumerator* devices = nullptr;
  HRESULT result = CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                    __uuidof(IMMDeviceEnumerator), reinterpret_cast<void**>(&devices));
  if (FAILED(result)) return failed("CoCreateInstance(MMDeviceEnumerator)", result, why);
  IMMDevice* device = nullptr;
  result = devices->GetDefaultAudioEndpoint(eRender, eConsole, &device);
  release(devices);
  if (FAILED(result)) return failed("GetDefaultAudioEndpoint", result, why);
  result = device->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr, reinterpret_cast<void**>(&client));
  release(device);
  if (FAILED(result)) return failed("Activate(IAudioClient)", result, why);

  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = static_cast<DWORD>(rate);
  format.wBitsPerSample = 16;
  format.nBlockAlign = 4;
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  const DWORD flags = AUDCLNT_STREAMFLAGS_EVENTCALLBACK | AUDCLNT_STREAMFLAGS_NOPERSIST;
  // The engine converts our format to its own; a system that cannot takes it only as
  // its own format.
  result = client->Initialize(AUDCLNT_SHAREMODE_SHARED,
                              flags | AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM | AUDCLNT_STREAMFLAGS_SRC_DEFAULT_QUALITY,
                              kBufferTime, 0, &format, nullptr);
  if (FAILED(result)) {
    release(client);
    return failed("Initialize", result, why);
  }
  REFERENCE_TIME period = 0;
  if (SUCCEEDED(client->GetDevicePeriod(&period, nullptr)) && period > 0) {
    periodFrames = std::max<int64_t>(1, period * rate / 10000000);
  }
  ready = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (ready == nullptr || wake == nullptr) return failed("CreateEvent", E_FAIL, why);
  result = client->SetEventHandle(ready);
  if (FAILED(result)) return failed("SetEventHandle", result, why);
  result = client->GetBufferSize(&bufferFrames);
  if (FAILED(result)) return failed("GetBufferSize", result, why);
  result = client->GetService(__uuidof(IAudioRenderClient), reinterpret_cast<void**>(&render));
  if (FAILED(result)) return failed("GetService(IAudioRenderClient)", result, why);
  result = client->GetService(__uuidof(IAudioClock), reinterpret_cast<void**>(&engineClock));
  if (FAILED(result)) return failed("GetService(IAudioClock)", result, why);
  result = engineClock->GetFrequency(&clockFrequency);
  if (FAILED(result) || clockFrequency == 0) return failed("GetFrequency", result, why);

  filler = fill;
  sampleRate = rate;
  delivered = heardBase = 0;
  lost = false;
  return true;
}

void startWasapi() {
  if (client == nullptr) return;
  if (feeder.joinable()) {
    SetEvent(wake);
    return;
  }
  stopping = false;
  feeder = std::thread(feed);
}

void closeWasapi() {
  if (client == nullptr) return;
  stopping = true;
  SetEvent(wake);
  if (feeder.joinable()) feeder.join();
  releaseAll();
}

void lockWasapi() { fillMutex.lock(); }
void unlockWasapi() { fillMutex.unlock(); }

// What the engine has played of what it was given (never more: an engine that runs dry
// plays nothing of ours); for a lost device, real time.
int64_t heardWasapiFrames() {
  if (client == nullptr) return 0;
  if (lost) return std::min(lostFrames(), delivered);
  return heardBase + std::min(engineFrames(), delivered - heardBase);
}

int64_t deliveredWasapiFrames() { return delivered; }

int64_t wasapiStep() { return periodFrames; }
}  // namespace

const Backend kWasapi{openWasapi,        startWasapi,           closeWasapi,
                      lockWasapi,        unlockWasapi,          heardWasapiFrames,
                      deliveredWasapiFrames, wasapiStep};

}  // namespace audio::output
