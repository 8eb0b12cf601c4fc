// The sound output over waveOut: a thread of ours keeps a few buffers queued, refilling
// each one the device has played, and the heard position is the device's own count.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <mmsystem.h>

#include "audio/output.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace audio::output {
namespace {
constexpr int kBufferCount = 8;
constexpr int kBufferFrames = 2048;  // 46 ms each at 44100 Hz, 371 ms in all
constexpr DWORD kIdleWaitMs = 5;     // how often an idle output asks again

HWAVEOUT device = nullptr;
HANDLE bufferDone = nullptr;  // signalled by the device when it has played a buffer
FillFunction filler = nullptr;
int16_t samples[kBufferCount][kBufferFrames * 2];
WAVEHDR headers[kBufferCount];
bool queued[kBufferCount];  // handed to the device at least once
std::mutex fillMutex;  // held while filling and queueing; lock() takes it too
int64_t delivered = 0;
std::thread feeder;
std::atomic<bool> stopping{false};

// True when the buffer is free to fill: never queued, or played.
bool isFree(int i) { return !queued[i] || (headers[i].dwFlags & WHDR_DONE) != 0; }

// Keeps every free buffer filled and queued while a stream plays.
void feed() {
  while (!stopping) {
    bool idle = false;
    for (int i = 0; i < kBufferCount; ++i) {
      if (!isFree(i)) continue;
      std::lock_guard<std::mutex> hold(fillMutex);
      if (!filler(samples[i], kBufferFrames)) {
        idle = true;
        break;
      }
      headers[i].dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
      waveOutWrite(device, &headers[i], sizeof headers[i]);
      queued[i] = true;
      delivered += kBufferFrames;
    }
    WaitForSingleObject(bufferDone, idle ? kIdleWaitMs : INFINITE);
  }
}
}  // namespace

bool open(int rate, FillFunction fill, std::string& why) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = static_cast<DWORD>(rate);
  format.wBitsPerSample = 16;
  format.nBlockAlign = 4;
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  bufferDone = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  const MMRESULT result = waveOutOpen(&device, WAVE_MAPPER, &format,
                                      reinterpret_cast<DWORD_PTR>(bufferDone), 0, CALLBACK_EVENT);
  if (result != MMSYSERR_NOERROR) {
    char text[MAXERRORLENGTH] = "";
    waveOutGetErrorTextA(result, text, sizeof text);
    why = std::string("waveOutOpen: ") + text;
    CloseHandle(bufferDone);
    bufferDone = nullptr;
    device = nullptr;
    return false;
  }
  filler = fill;
  delivered = 0;
  // The feeder ends before the layer's own objects do at exit (the demo never closes).
  static const bool closedAtExit = std::atexit(close) == 0;
  (void)closedAtExit;
  for (int i = 0; i < kBufferCount; ++i) {
    headers[i] = WAVEHDR{};
    headers[i].lpData = reinterpret_cast<LPSTR>(samples[i]);
    headers[i].dwBufferLength = sizeof samples[i];
    waveOutPrepareHeader(device, &headers[i], sizeof headers[i]);
    queued[i] = false;
  }
  return true;
}

void start() {
  if (device == nullptr || feeder.joinable()) return;
  stopping = false;
  feeder = std::thread(feed);
}

void close() {
  if (device == nullptr) return;
  stopping = true;
  SetEvent(bufferDone);
  if (feeder.joinable()) feeder.join();
  waveOutReset(device);
  for (WAVEHDR& header : headers) waveOutUnprepareHeader(device, &header, sizeof header);
  waveOutClose(device);
  CloseHandle(bufferDone);
  device = nullptr;
  bufferDone = nullptr;
}

void lock() { fillMutex.lock(); }
void unlock() { fillMutex.unlock(); }

// The device's own count of played samples (bytes where it counts only those).
int64_t heardFrames() {
  if (device == nullptr) return 0;
  MMTIME time{};
  time.wType = TIME_SAMPLES;
  if (waveOutGetPosition(device, &time, sizeof time) != MMSYSERR_NOERROR) return 0;
  if (time.wType == TIME_BYTES) return time.u.cb / 4;
  return time.u.sample;
}

int64_t deliveredFrames() { return delivered; }

}  // namespace audio::output
