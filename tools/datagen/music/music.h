// The demo's track: synthesized and encoded to Ogg Vorbis by our own code.
//
// generateMusic renders "Velmora", a 140 BPM dark techno piece whose sections change where the
// demo's scenes cut, and writes it as 44100 Hz stereo Ogg Vorbis. The same source always gives the
// same bytes: no clocks, no random seeds, and the parallel stems are mixed in a fixed order.
//
// How it works: arrangement.h holds the composition (sections, chords, melody, at the demo's tempo
// from services/tempo.h), score.h turns it into a note list per instrument, voices.h plays the notes,
// mixdown.h renders the instruments in parallel and mixes them through delay, reverb, side-chain
// ducking and the closing fade, and vorbis_writer.h encodes the result.
#pragma once

#include <string>

// Set-up for a render; zero means the default.
struct MusicOptions {
  double seconds = 0.0;  // length to render; 0: the whole track
  int threads = 0;       // worker threads for the instruments; 0: one per instrument
};

// Writes the whole track to path; false (with a message on standard error) on failure.
bool generateMusic(const std::string& path);

// Writes the track, or its first options.seconds, to path; false (with a message) on failure.
bool generateMusic(const std::string& path, const MusicOptions& options);
