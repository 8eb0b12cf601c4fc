// The sound output a backend gives the music layer (audio/sdl/ on Linux; on Windows
// audio/windows/, which plays through audio/wasapi/ or audio/winmm/): a device playing
// 16-bit stereo at the mix rate that asks the layer for each buffer it needs.
// Not for code above audio/.
#pragma once

#include <cstdint>
#include <string>

namespace audio::output {

// Fills `frames` stereo frames of 16-bit samples; runs on the output's own thread. False
// when no stream plays (the frames are silence): an output with a queue of its own may
// leave them out, so that what it queues next is heard at once.
using FillFunction = bool (*)(int16_t* samples, int frames);

// Opens the device at that rate; false with the reason in `why`.
bool open(int rate, FillFunction fill, std::string& why);

// Starts asking for buffers (the first fill follows soon).
void start();

// Closes the device; no fill runs after this returns.
void close();

// Keeps fill out (lock) and lets it run again (unlock); free while no device is open.
void lock();
void unlock();

// Frames the listener has heard since the device opened: frames handed over by fill,
// less those still waiting in the device. Safe inside fill.
int64_t heardFrames();

// Frames handed over by fill since the device opened.
int64_t deliveredFrames();

// The longest time between two fills while a stream plays, in frames: how often the
// layer learns the heard position.
int64_t stepFrames();

}  // namespace audio::output
