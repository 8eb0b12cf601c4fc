// The sound output over waveOut, where WASAPI is missing: a thread of ours keeps a few
// buffers queued, refilling each one the device has played. The heard position is the
// device's count, but never past the buffers it has finished: on systems that build
// waveOut over an audio engine (Wine, Windows Vista and later) the count is of what was
// handed to the engine, ahead of what is heard, while a buffer is done only once played.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "audio/windows/outputs.h"

namespace audio::output {
namespace {
constexpr int kBufferCount = 8;
constexpr int kBufferFrames = 2048;  // 46 ms each at 44100 Hz, 371 ms in all (1024-frame
                                     // buffers made Wine's waveOut drop out)
constexpr DWORD kIdleWaitMs = 5;     // how often an idle output asks again

HWAVEOUT device = nullptr;
HANDLE bufferDone = nullptr;  // signalled by the device when it has played a buffer
FillFunction filler = nullptr;
int16_t samples[kBufferCount][kBufferFrames * 2];
WAVEHDR headers[kBufferCount];
bool queued[kBufferCount];  // handed to the device at least once
std::mutex fillMutex;  // held while filling and queueing; lock() takes it too
int64_t delivered = 0;
int64_t done = 0;      // frames of the buffers the device has finished
std::thread feeder;
std::atomic<bool> stopping{false};

// True when the buffer is free to fill: never queued, or played.
bool isFree(int i) { return !queued[i] || (headers[i].dwFlags & WHDR_DONE) != 0; }

// Counts the buffers the device has finished since the last look.
void countDone() {
  for (int i = 0; i < kBufferCount; ++i) {
    if (queued[i] && (headers[i].dwFlags & WHDR_DONE) != 0) {
      queued[i] = false;
      done += kBufferFrames;
    }
  }
}

// Keeps every free buffer filled and queued while a stream plays.
void feed() {
  while (!stopping) {
    bool idle = false;
    {
      std::lock_guard<std::mutex> hold(fillMutex);
      countDone();
    }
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

bool openWaveOut(int rate, FillFunction fill, std::string& why) {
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
  delivered = done = 0;
  for (int i = 0; i < kBufferCount; ++i) {
    headers[i] = WAVEHDR{};
    headers[i].lpData = reinterpret_cast<LPSTR>(samples[i]);
    headers[i].dwBufferLength = sizeof samples[i];
    waveOutPrepareHeader(device, &headers[i], sizeof headers[i]);
    queued[i] = false;
  }
  return true;
}

void startWaveOut() {
  if (device == nullptr || feeder.joinable()) return;
  stopping = false;
  feeder = std::thread(feed);
}

void closeWaveOut() {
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

void lockWaveOut() { fillMutex.lock(); }
void unlockWaveOut() { fillMutex.unlock(); }

// The device's own count of played samples (bytes where it counts only those), never
// past the end of the last buffer it finished.
int64_t heardWaveOutFrames() {
  if (device == nullptr) return 0;
  MMTIME time{};
  time.wType = TIME_SAMPLES;
  if (waveOutGetPosition(device, &time, sizeof time) != MMSYSERR_NOERROR) return done;
  const int64_t counted = time.wType == TIME_BYTES ? time.u.cb / 4 : time.u.sample;
  return std::min(counted, done);
}

int64_t deliveredWaveOutFrames() { return delivered; }

int64_t waveOutStep() { return kBufferFrames; }
}  // namespace

const Backend kWaveOut{openWaveOut,        startWaveOut,           closeWaveOut,
                       lockWaveOut,        unlockWaveOut,          heardWaveOutFrames,
                       deliveredWaveOutFrames, waveOutStep};

}  // namespace audio::output
