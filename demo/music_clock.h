// The music and the demo's only clock. Everything that moves reads musicTime().
#pragma once

// Once per pass, after the window exists: start the audio output and open the track.
void startMusic();

// Once per pass, after start-up: play the track from position 0.
void playMusic();

// Position of what is being heard, in seconds (whole milliseconds).
double musicTime();

// A clock that only moves when told, for tests and offline capture: from this call
// on, musicTime() returns the time last set, and startMusic/playMusic open no device.
void setManualMusicTime(double seconds);
