// A music file decoded through once, as playback will decode it, to find beforehand what
// playback would only meet late: a stream that ends early (a file cut short: its last
// page tells its length) or a page that does not decode (bytes damaged inside). Playback
// goes on over both (a hole is skipped, the clock runs on after the last sample), so the
// demo can say what is wrong and still play what there is. About a fifth of a second for
// the piece's track on one core.
#pragma once

namespace audio {

struct TrackCheck {
  bool opened = false;         // false: missing or no Ogg Vorbis stream (nothing checked)
  double seconds = 0.0;        // the stream's length
  double damagedAt = -1.0;     // where the first page that does not decode lies; -1: none
};

TrackCheck checkTrack(const char* path);

}  // namespace audio
