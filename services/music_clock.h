// The music and the demo's only clock. Everything that moves reads musicTime().
#pragma once

namespace services {

// The track, relative to the folder that holds data/.
constexpr const char* kMusicPath = "data/RKV - Velmora (Ztv Democut).ogg";

// Once per run, before the first pass: decodes the whole track through (a fifth of a second
// on one core), to find a file that ends before `pieceSeconds` or is damaged inside before
// the piece starts (audio/track_check.h), and says what it found on standard error
// ("Warning: the music ... ends at 62.425 s ..."), and in a box titled "Error" where no one
// reads that (platform/end_run.h); the piece then plays what there is. A file that is
// missing or no Ogg Vorbis stream is left to startMusic, which ends the run with its
// message. It runs alone: a thread of its own beside the question would be decoding while
// SDL forks the box's process, whose child a lock held by that thread can hang.
void checkTrack(double pieceSeconds);

// Once per pass, after the window exists: start the audio output and open the track.
void startMusic();

// Once per pass, after start-up: play the track from position 0.
void playMusic();

// The same from that position (a link to a moment of the piece): the clock reads it
// from there on.
void playMusicFrom(double seconds);

// Position of what is being heard, in seconds (whole milliseconds), led by the time a
// picture takes to reach the screen: a frame drawn at music time t is seen as the sound
// of t is heard. Never goes back within a pass.
double musicTime();

// The loop calls this once a frame, after the buffer swap. The time from one swap to the
// next (drawing and swap) is how long the picture of the time read takes to reach the
// screen; the clock leads the heard position by that (the median of the last frames).
void pictureShown();

// A clock that only moves when told, for tests and offline capture: from this call
// on, musicTime() returns the time last set (no lead), and startMusic/playMusic open no
// device.
void setManualMusicTime(double seconds);

// Back to the track's clock after setManualMusicTime: a moment's frames replayed on the
// manual clock between startMusic and playMusicFrom (the page's link to a moment).
void endManualMusicTime();

}  // namespace services
