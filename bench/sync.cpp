// Picture against sound in a recording of the live demo: one ffmpeg process grabbed the
// screen (x11grab) and a sound server's sink (pulse) on one clock. Between cuts: how long
// after the sound of music time t a grabbed picture shows t (grabs of the scenes that
// depend on the time alone, matched to frames zentrivo-capture draws around the time then
// heard). For every cut of the schedule: when the sound reaches the cut (the recording
// aligned on the track), when the picture first shows the new scene (each grabbed frame
// matched to the frames drawn just before and after the cut), the demo's frame that
// brought it and its frames around; then the end: the window gone, against the sound at
// 186.1 s; and the silences the listener heard where the track plays.
//
// Usage (in the build folder, where data/ and zentrivo-capture are):
//   bench_sync RECORDING.mkv [--mono] [--gone SECONDS] [--within STEPS]
// SECONDS: when the demo's window went, on the recording's clock. STEPS: how far a
// recorded sample may be from the track's and still count as equal (1 for a sound that
// went through floating point on its way, as Wine's does; default 0).
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/track_match.h"

namespace {
constexpr int kWidth = 80;  // pictures are compared at this size, fine detail blurred away
constexpr int kHeight = 60;
constexpr size_t kPictureBytes = size_t(kWidth) * kHeight * 3;
constexpr double kStep = 1.0 / 60.0;  // reference frames around a cut, this far apart
constexpr int kSteps = 15;             // on each side of the cut
constexpr double kBefore = 0.25;       // grabbed frames this long before the sound's cut
constexpr double kAfter = 0.35;        // and after it
constexpr double kEnd = 186.1;         // the frame after this asks to quit
constexpr double kTrackSilentFrom = 185.9;  // the track's first digital silence
constexpr size_t kSilencesListed = 20;      // silences listed with their places
constexpr double kFine = 1.0 / 240.0;  // reference frames around a probe, this far apart
constexpr int kFineSteps = 24;         // on each side of the heard time
constexpr int kProbes = 8;             // grabs probed in each stretch below

// Stretches whose frames depend on the music time alone, so a grab shows which time it is.
const std::pair<double, double> kStateless[] = {{115.0, 139.0}, {142.0, 166.0}, {170.0, 180.0}};

struct Cut {
  const char* name;
  double at;
  bool seen;  // the picture changes scene there (the intro only slides faster at 13.752 s)
};
const Cut kCuts[] = {
    {"intro, per beat", 13.752, false}, {"tunnel", 27.4168, true},  {"landscape", 58.243, true},
    {"exhausts", 72.0, true},           {"ring", 113.146, true},    {"greetings", 140.548, true},
    {"finale", 168.0, true},
};

// Standard output of a command, as bytes.
std::string output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[1 << 16];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  pclose(pipe);
  return out;
}

// Shell quoting with single quotes.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// One packet of a stream: its presentation time and size in bytes.
struct Packet {
  double time;
  long bytes;
};

// The packets of one stream (no B-frames: presentation order is decoding order).
std::vector<Packet> packets(const std::string& file, const char* stream) {
  std::vector<Packet> list;
  const std::string text = output("ffprobe -v error -select_streams " + std::string(stream) +
                                  " -show_entries packet=pts_time,size -of csv=p=0 " + quoted(file));
  const char* p = text.c_str();
  char* end = nullptr;
  for (double t = std::strtod(p, &end); end != p; t = std::strtod(p, &end)) {
    p = end + 1;  // the comma
    list.push_back({t, std::strtol(p, &end, 10)});
    p = end;
  }
  return list;
}

// Pictures scaled to kWidth x kHeight RGB, as one block, from an ffmpeg input.
std::string pictures(const std::string& input, const std::string& select) {
  return output("ffmpeg -v error " + input + " -vf " +
                quoted(select + "scale=" + std::to_string(kWidth) + ":" + std::to_string(kHeight) +
                       ":flags=area") +
                " -fps_mode passthrough -enc_time_base -1 -pix_fmt rgb24 -f rawvideo -");
}

// Mean absolute difference per byte of two small pictures.
double difference(const char* a, const char* b) {
  long sum = 0;
  for (size_t i = 0; i < kPictureBytes; ++i) {
    sum += std::abs(int(static_cast<unsigned char>(a[i])) - static_cast<unsigned char>(b[i]));
  }
  return double(sum) / double(kPictureBytes);
}

// The middle value (NaN for none).
double median(std::vector<double> values) {
  if (values.empty()) return NAN;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_sync RECORDING.mkv [--mono] [--gone SECONDS] [--within STEPS]\n");
    return 2;
  }
  const std::string recording = argv[1];
  bool mono = false;
  double gone = NAN;
  int within = 0;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--mono") == 0) mono = true;
    if (std::strcmp(argv[i], "--gone") == 0 && i + 1 < argc) gone = std::atof(argv[++i]);
    if (std::strcmp(argv[i], "--within") == 0 && i + 1 < argc) within = std::atoi(argv[++i]);
  }

  // The sound: where the track sits in the recording, and on the recording's clock.
  const std::vector<Packet> audioPackets = packets(recording, "a:0");
  const std::string pcm = output("ffmpeg -v error -i " + quoted(recording) +
                                 " -map 0:a:0 -f s16le -ac 2 -ar 44100 -");
  std::vector<int16_t> heard(pcm.size() / 2);
  std::memcpy(heard.data(), pcm.data(), heard.size() * 2);
  const std::vector<int16_t> track = e2e::trackFrames("data/RKV - Velmora (Ztv Democut).ogg");
  if (audioPackets.empty() || heard.empty() || track.empty()) {
    std::fprintf(stderr, "no sound in %s, or no track in data/\n", recording.c_str());
    return 1;
  }
  const long firstCut = long(kCuts[0].at * e2e::kTrackRate);
  e2e::TrackMatch match = e2e::matchTrack(heard, track, firstCut, firstCut + e2e::kTrackRate, within);
  if (!match.aligned) {
    std::fprintf(stderr, "the recording does not hold the track from %.3f s\n", kCuts[0].at);
    return 1;
  }
  // The track's sound up to its closing silence, or as much of it as was recorded. Each
  // silence put in carries the rest later in the recording: where that takes the stretch's
  // end past the recording's, the stretch ends a second earlier, until it fits.
  const long startOffset = match.offset;  // a second after the sound began
  long heardEnd = std::min<long>(long(kTrackSilentFrom * e2e::kTrackRate), long(heard.size() / 2) - startOffset);
  const e2e::TrackMatch start = match;
  match = e2e::matchTrack(heard, track, firstCut, heardEnd, within);
  while (!match.aligned && heardEnd > firstCut + 2 * e2e::kTrackRate) {
    heardEnd -= e2e::kTrackRate;
    match = e2e::matchTrack(heard, track, firstCut, heardEnd, within);
  }
  if (!match.aligned) match = start;
  // The offset (recording frame - track frame) at a frame of the track or of the
  // recording: each move of the sound (a silence put in) shifts it from there on.
  auto offsetOfTrack = [&](long trackFrame) {
    long offset = match.offset;
    for (const e2e::TrackMove& move : match.moves) {
      if (trackFrame < move.at) break;
      offset += move.frames;
    }
    return offset;
  };
  auto offsetOfRecording = [&](double recordingFrame) {
    long offset = match.offset;
    for (const e2e::TrackMove& move : match.moves) {
      if (recordingFrame < double(move.at + offset)) break;
      offset += move.frames;
    }
    return offset;
  };
  const double soundStart = audioPackets.front().time;
  // When the sound of a music time reached the sink, on the recording's clock: the time
  // of the packet that holds it (the recorder stamps each one), and its place in it.
  auto soundAt = [&](double music, long offset) {
    const long frame = long(music * e2e::kTrackRate) + offset;
    long first = 0;
    for (const Packet& packet : audioPackets) {
      if (frame < first + packet.bytes / 4) {
        return packet.time + double(frame - first) / e2e::kTrackRate;
      }
      first += packet.bytes / 4;
    }
    return double(NAN);
  };
  std::printf("sound: %.2f%% of the frames from %.3f s to %.3f s equal to the track%s",
              100.0 * match.equalShare, kCuts[0].at, double(heardEnd) / e2e::kTrackRate,
              within > 0 ? (" (within " + std::to_string(within) + ")").c_str() : "");
  if (!match.moves.empty()) std::printf(" (moved: %s)", e2e::describeMoves(match).c_str());
  std::printf("; ");
  std::printf("recorded %.3f s of sound in %.3f s of its clock\n",
              double(heard.size() / 2) / e2e::kTrackRate, audioPackets.back().time - soundStart);

  // Silences: digital zero of 1 ms or more in the recording, from the first sound to the
  // track's own silence at its end (it has none before), each placed at the music time
  // the sound stopped at.
  long firstSound = 0;
  while (firstSound < long(heard.size() / 2) && heard[2 * firstSound] == 0 && heard[2 * firstSound + 1] == 0) {
    ++firstSound;
  }
  const long beforeTrackEnd = long(kTrackSilentFrom * e2e::kTrackRate) - 2 * e2e::kTrackRate;
  long trackEndOffset = offsetOfTrack(beforeTrackEnd);
  e2e::offsetAt(heard, track, beforeTrackEnd, trackEndOffset, trackEndOffset, within);
  const std::vector<e2e::Silence> gaps =
      e2e::silences(heard, firstSound, long(kTrackSilentFrom * e2e::kTrackRate) + trackEndOffset,
                    e2e::kTrackRate / 1000);
  double silentMs = 0.0, longestMs = 0.0;
  std::string where;
  long guess = startOffset;
  for (size_t k = 0; k < gaps.size(); ++k) {
    const double ms = 1000.0 * double(gaps[k].frames) / e2e::kTrackRate;
    silentMs += ms;
    longestMs = std::max(longestMs, ms);
    long trackFrame = 0;
    char part[64];
    // The sound since the silence before it tells where the track stopped.
    const long sound = gaps[k].at - (k ? gaps[k - 1].at + gaps[k - 1].frames : firstSound);
    if (e2e::trackFrameAt(heard, track, gaps[k].at, guess, trackFrame, within, sound)) {
      guess = gaps[k].at + gaps[k].frames - trackFrame;
      std::snprintf(part, sizeof part, "%s%.1f ms at %.3f s", k ? ", " : "", ms,
                    double(trackFrame) / e2e::kTrackRate);
    } else {
      std::snprintf(part, sizeof part, "%s%.1f ms at ?", k ? ", " : "", ms);
    }
    if (k < kSilencesListed) where += part;
  }
  if (gaps.size() > kSilencesListed) where += ", " + std::to_string(gaps.size() - kSilencesListed) + " more";
  std::printf("silences: %zu, %.1f ms in all, the longest %.1f ms%s%s\n", gaps.size(), silentMs,
              longestMs, gaps.empty() ? "" : " (music time: ", gaps.empty() ? "" : (where + ")").c_str());

  // Every grabbed frame, small.
  std::vector<double> grabs;
  for (const Packet& packet : packets(recording, "v:0")) grabs.push_back(packet.time);
  const std::string grabbed = pictures("-i " + quoted(recording) + " -map 0:v:0", "");
  if (grabbed.size() != grabs.size() * kPictureBytes) {
    std::fprintf(stderr, "grabbed pictures: %zu, packets %zu\n", grabbed.size() / kPictureBytes,
                 grabs.size());
    return 1;
  }
  auto pictureOf = [&](size_t g) { return grabbed.data() + g * kPictureBytes; };
  auto changed = [&](size_t g) { return g > 0 && difference(pictureOf(g), pictureOf(g - 1)) > 0.05; };

  // The music time being heard at a moment of the recording's clock.
  auto heardAt = [&](double when) {
    long first = 0;
    for (size_t k = 0; k + 1 < audioPackets.size(); ++k) {
      if (when < audioPackets[k + 1].time) {
        const double frame = first + (when - audioPackets[k].time) * e2e::kTrackRate;
        return (frame - double(offsetOfRecording(frame))) / e2e::kTrackRate;
      }
      first += audioPackets[k].bytes / 4;
    }
    return double(NAN);
  };
  // Probes: grabs in the stateless stretches, each with the music time heard then.
  std::vector<std::pair<size_t, double>> probes;
  for (const auto& [from, to] : kStateless) {
    std::vector<size_t> inside;
    for (size_t g = 1; g < grabs.size(); ++g) {
      const double heard = heardAt(grabs[g]);
      if (heard > from && heard < to && changed(g)) inside.push_back(g);
    }
    for (int k = 0; k < kProbes && !inside.empty(); ++k) {
      const size_t g = inside[inside.size() * (2 * k + 1) / (2 * kProbes)];
      probes.emplace_back(g, heardAt(grabs[g]));
    }
  }

  // Reference pictures around every cut and every probe, drawn by the offline renderer.
  const std::filesystem::path refs =
      std::filesystem::temp_directory_path() / ("zentrivo-sync-" + std::to_string(getpid()));
  std::string atList;
  auto addAt = [&](double at) {
    char option[32];
    std::snprintf(option, sizeof option, " --at %.6f", std::max(0.0, at));
    atList += option;
  };
  for (const Cut& cut : kCuts) {
    for (int k = -kSteps; k <= kSteps; ++k) addAt(cut.at + k * kStep);
  }
  for (const auto& probe : probes) {
    for (int k = -kFineSteps; k <= kFineSteps; ++k) addAt(probe.second + k * kFine);
  }
  std::filesystem::create_directories(refs);
  if (std::system(("./zentrivo-capture " + std::string(mono ? "--mono" : "--anaglyph") + atList +
                   " --png " + quoted(refs.string() + "/") + " >/dev/null 2>&1")
                      .c_str()) != 0) {
    std::fprintf(stderr, "zentrivo-capture failed\n");
    return 1;
  }
  const std::string references =
      pictures("-i " + quoted(refs.string() + "/frame-%06d.png"), "");
  std::filesystem::remove_all(refs);
  const size_t perCut = 2 * kSteps + 1;
  const size_t perProbe = 2 * kFineSteps + 1;
  if (references.size() != (std::size(kCuts) * perCut + probes.size() * perProbe) * kPictureBytes) {
    std::fprintf(stderr, "reference pictures missing\n");
    return 1;
  }

  // Steadily, between cuts: how long after the sound of t a picture of t is on the screen.
  std::vector<double> lags;
  const char* probeRefs = references.data() + std::size(kCuts) * perCut * kPictureBytes;
  for (size_t i = 0; i < probes.size(); ++i) {
    int best = 0;
    double bestDifference = 1e9;
    for (int k = -kFineSteps; k <= kFineSteps; ++k) {
      const double d = difference(pictureOf(probes[i].first),
                                  probeRefs + (i * perProbe + k + kFineSteps) * kPictureBytes);
      if (d < bestDifference) {
        bestDifference = d;
        best = k;
      }
    }
    // An end of the range is no match: the picture is further off than the references go.
    if (std::abs(best) < kFineSteps) lags.push_back(-1000.0 * best * kFine);
  }
  std::sort(lags.begin(), lags.end());
  std::printf("between cuts: a grabbed picture of music time t is on screen %.1f ms (median; "
              "least %.1f, most %.1f; %zu of %zu grabs matched) after the sound of t\n",
              median(lags), lags.empty() ? NAN : lags.front(), lags.empty() ? NAN : lags.back(),
              lags.size(), probes.size());

  std::printf("%-16s %8s %10s %16s %15s %15s\n", "cut", "music s", "sound at s", "picture - sound",
              "its frame", "frames around");
  std::vector<double> delays;
  for (size_t c = 0; c < std::size(kCuts); ++c) {
    const Cut& cut = kCuts[c];
    // The sound of the cut, aligned where it plays (a dropout before it moves it).
    const long cutFrame = long(cut.at * e2e::kTrackRate);
    long offset = offsetOfTrack(cutFrame);
    if (!e2e::offsetAt(heard, track, cutFrame, offset, offset, within)) {
      std::printf("%-16s %8.3f   (not recorded)\n", cut.name, cut.at);
      continue;
    }
    const double sound = soundAt(cut.at, offset);
    if (!cut.seen) {
      std::printf("%-16s %8.3f %10.3f   (no change of scene to see)\n", cut.name, cut.at,
                  sound - soundStart);
      continue;
    }
    const char* cutRefs = references.data() + c * perCut * kPictureBytes;
    double shown = NAN, itsFrame = NAN, lastChange = NAN;
    std::vector<double> intervals;
    for (size_t g = 0; g < grabs.size(); ++g) {
      const double at = grabs[g];
      if (at < sound - kBefore || at > sound + kAfter || !changed(g)) continue;
      if (!std::isnan(lastChange)) intervals.push_back(1000.0 * (at - lastChange));
      // The new scene is on screen when the nearest reference picture is one after the
      // cut by a clear margin (a scene that carries state is only close to its references).
      double before = 1e9, after = 1e9;
      for (size_t r = 0; r < perCut; ++r) {
        double& side = int(r) < kSteps ? before : after;
        side = std::min(side, difference(pictureOf(g), cutRefs + r * kPictureBytes));
      }
      if (std::isnan(shown) && after < 0.5 * before) {
        shown = at;
        itsFrame = intervals.empty() ? NAN : intervals.back();
      }
      lastChange = at;
    }
    const double delay = 1000.0 * (shown - sound);
    if (!std::isnan(delay)) delays.push_back(delay);
    std::printf("%-16s %8.3f %10.3f %13.1f ms %12.1f ms %12.1f ms\n", cut.name, cut.at,
                sound - soundStart, delay, itsFrame, median(intervals));
  }

  // The end: the window gone (the frame after 186.1 s asks to quit; its picture is black).
  const long endFrame = long((kEnd - 0.5) * e2e::kTrackRate);
  long offset = offsetOfTrack(endFrame);
  e2e::offsetAt(heard, track, endFrame, offset, offset, within);
  const double end = soundAt(kEnd, offset);
  if (!std::isnan(gone)) {
    std::printf("%-16s %8.3f %10.3f %13.1f ms   (the window gone)\n", "end", kEnd,
                end - soundStart, 1000.0 * (gone - end));
  }
  std::printf("cuts: picture after sound by %.1f ms (median), %.1f to %.1f ms\n", median(delays),
              delays.empty() ? NAN : *std::min_element(delays.begin(), delays.end()),
              delays.empty() ? NAN : *std::max_element(delays.begin(), delays.end()));
  return 0;
}
