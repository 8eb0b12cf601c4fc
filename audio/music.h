// The music layer: one Ogg Vorbis stream played through the system's sound output, and
// its position.
//
// The calls follow what the demo's music clock needs: initialise the output, open a
// stream, set a channel's volume, play a stream on a channel, set and read its time in
// whole milliseconds. Decoding is libvorbisfile (audio/stream_decoder.h); output is 16-bit
// stereo at 44100 Hz through one backend (audio/output.h): SDL2 audio on Linux
// (audio/sdl/), waveOut on Windows (audio/winmm/).
//
// The time read is what the listener hears: the device's position (the samples that have
// left for the speaker), smoothed between the moments the device takes a buffer so that it
// never goes back and steps evenly from frame to frame, and it may lead that position by
// what the caller says a picture takes to reach the screen. After the last sample it runs
// on in real time. With no audio device, init warns on standard error and the time is a
// silent real-time clock.
// One stream at a time: opening a stream releases the one opened before.
#pragma once

#include <cstdint>

namespace audio {

struct Stream;

// Starts the output at that rate (idempotent). False when no device could be opened:
// the layer then keeps a silent clock, and every other call still works.
bool init(int mixRate);

// Opens an Ogg Vorbis file; null when it is missing or not Ogg Vorbis. Releases the
// previously opened stream.
Stream* openStream(const char* path);

// Volume of a channel, 0..255.
void setVolume(int channel, int volume);

// Plays the stream on the channel from its current time, not paused.
bool playStream(int channel, Stream* stream);

// Moves the stream to that time; the clock reads it from now on.
void setStreamTime(Stream* stream, int milliseconds);

// The position being heard plus the lead, in whole milliseconds (0 for a stream not playing).
int streamTimeMs(Stream* stream);

// Lets the time read lead the heard position by that many seconds, moving there smoothly
// (never back, never a jump). Play and set-time start again with no lead.
void setLead(Stream* stream, double seconds);

// True while a real device plays (false: the silent real-time clock).
bool hasDevice();

// The raw device position in milliseconds: moves only when the device takes a buffer.
// What a clock without smoothing would read; for measurements.
int rawDeviceTimeMs(Stream* stream);

// Stops playback and closes the device and stream (for tests; the demo never calls it).
void shutdown();

}  // namespace audio
