// Compares what a sound server's sink heard with the generated track: decode the track
// as the demo does, find where a recording sits in it (one alignment), and count the
// frames that are equal sample for sample from there on. `steps` lets each sample differ
// by that many steps (a sound converted to floating point and back on its way).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

constexpr int kTrackRate = 44100;

// An Ogg Vorbis file decoded as the demo decodes its track: 16-bit stereo interleaved;
// empty when unreadable.
std::vector<int16_t> trackFrames(const std::string& path);

// Where the recording moved against the track: by `frames` (> 0: later), the silence a
// dropout put in less the sound lost there (`lost` frames of the track before `at` that no
// one heard: a starved server can drop some sound where it puts silence in).
struct TrackMove {
  long at = 0;      // track frame
  long frames = 0;
  long lost = 0;
};

// How a recording compares with the track over a stretch of the track. Where the recording
// moved (a gap the listener heard, or sound lost), it is aligned again and goes on from
// there: every frame of the track is compared once, on the alignment it was heard at, so
// equalShare tells of the matched stretches between the moves.
struct TrackMatch {
  bool aligned = false;        // the recording was found in the track and covers the stretch
  long offset = 0;             // recording frame = track frame + offset, at the stretch's start
  double equalShare = 0.0;     // share of the stretch's frames equal in both channels, of
                               // those not lost with a move
  long longestMismatch = 0;    // longest run of unequal frames
  double levelDb = 0.0;        // loudness of the recording against the track's, dB
  std::vector<TrackMove> moves;  // each part after a move is compared on its own alignment
  std::string why;             // where not aligned: how it failed, in words
  // Milliseconds of silence the moves put in.
  double gapMs() const;
  // Seconds the recording fell behind the track over the stretch (every move's frames): what
  // held a clock that follows the heard sound back.
  double heldBackSeconds() const;
};

// Aligns the recording (interleaved stereo) on the track and compares the track's frames
// [fromFrame, toFrame) with it, aligning again wherever the recording moved.
TrackMatch matchTrack(const std::vector<int16_t>& recording, const std::vector<int16_t>& track,
                      long fromFrame, long toFrame, int steps = 0);

// The moves in words: "+10.0 ms at 79.830 s (7.3 ms lost), ..." (empty when there are none).
std::string describeMoves(const TrackMatch& match);

// The offset (recording frame - track frame) at one place of the track: where the
// track's frames from trackFrame on sit in the recording, searched within half a second
// of `guess`; false when they are not there.
bool offsetAt(const std::vector<int16_t>& recording, const std::vector<int16_t>& track,
              long trackFrame, long guess, long& offset, int steps = 0);

// The track frame a recording frame holds, from the `length` recorded frames just before
// it (at most 4096): they are searched within half a second of recordingFrame - guess;
// false when they are found in no place or in more than one.
bool trackFrameAt(const std::vector<int16_t>& recording, const std::vector<int16_t>& track,
                  long recordingFrame, long guess, long& trackFrame, int steps = 0,
                  long length = 4096);

// The loudest sample of `frames` interleaved stereo frames: below some hundred steps a
// stretch is nearly silent and would fit anywhere quiet.
int peakOf(const int16_t* samples, long frames);

// A stretch of digital silence in a recording where the track plays.
struct Silence {
  long at = 0;      // first silent frame of the recording
  long frames = 0;
};

// The silences of at least minFrames (frames of zero in both channels, gaps of sound
// shorter than minFrames inside one counted as part of it) in [fromFrame, toFrame) of the
// recording. The caller picks a stretch where the track itself has none.
std::vector<Silence> silences(const std::vector<int16_t>& recording, long fromFrame, long toFrame,
                              long minFrames);

}  // namespace e2e
