/*
 * Turns the argument list into a filled CaptureOptions or a message for the user, and supplies the
 * help and version texts. parseOptions walks the arguments once, handing number texts to small
 * parsers that report failure through a bool, and words the error itself. Rules that involve
 * several options wait until the walk is over, so the order of the arguments does not matter to
 * them. Nothing is printed or opened here: an empty string means success, and acting on the result
 * is left to the caller.
 */
#include "tools/capture/capture_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace capture {

namespace {

// More processes than this only fill the memory with renderers.
constexpr int64_t kMaxJobs = 64;

// Video heights from a small preview to 8K.
constexpr int64_t kMinVideoHeight = 120;
constexpr int64_t kMaxVideoHeight = 4320;

// Reads a whole positive integer of at most 9 digits.
bool parseCount(const std::string& text, int64_t& value) {
  // Nine digits keep the value below 10^9, so the sum cannot overflow and later products have
  // room. Signs, spaces and zero are refused, while leading zeros pass: "007" gives 7. A refused
  // text may still have changed value: "12x" leaves 12 there.
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value > 0;
}

// Greatest common divisor, to keep a rate in lowest terms.
int64_t gcd(int64_t a, int64_t b) {
  // Euclid's method: (300, 10) becomes (10, 0) and gives 10. With both inputs positive the result
  // is at least 1, so it can be divided by.
  while (b != 0) {
    int64_t r = a % b;
    a = b;
    b = r;
  }
  return a;
}

}  // namespace

bool parseSeconds(const std::string& text, double& seconds) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtod sets errno on a range error but never clears it, so an old error would otherwise refuse
  // a good number.
  errno = 0;
  double value = std::strtod(text.c_str(), &end);
  // The end pointer must have moved and must stand at the terminator, which refuses "abc" and
  // "12s". A number too large, such as "1e999", is caught by errno.
  if (errno != 0 || end == text.c_str() || *end != '\0') return false;
  // strtod also reads "inf" and "nan" without an error, so they need their own test.
  if (!std::isfinite(value) || value < 0.0) return false;
  seconds = value;
  return true;
}

// Works in integers throughout, so no rounding enters: "29.97" becomes 2997/100 and "30.0" becomes
// 300/10, then 30/1. A slash is looked for first, so "29.97/1" goes to parseCount, which refuses
// the dot. The caller's rate is written only once every check has passed.
bool parseFrameRate(const std::string& text, FrameRate& rate) {
  int64_t num = 0;
  int64_t den = 1;
  size_t slash = text.find('/');
  size_t dot = text.find('.');
  if (slash != std::string::npos) {
    if (!parseCount(text.substr(0, slash), num) || !parseCount(text.substr(slash + 1), den)) {
      return false;
    }
  } else if (dot != std::string::npos) {
    std::string whole = text.substr(0, dot);
    std::string fraction = text.substr(dot + 1);
    // Six decimals hold den to 10^6 and num below 10^15, so the multiplication by 1000 in the
    // range check still fits in 64 bits.
    if (fraction.empty() || fraction.size() > 6) return false;
    int64_t wholeValue = 0;
    // parseCount refuses zero and empty text, so a whole part without other digits is let through
    // here: "0.5" and ".5" both give 5/10, then 1/2.
    bool wholeZero = whole.find_first_not_of('0') == std::string::npos;
    if (!wholeZero && !parseCount(whole, wholeValue)) return false;
    int64_t fractionValue = 0;
    for (char c : fraction) {
      if (c < '0' || c > '9') return false;
      fractionValue = fractionValue * 10 + (c - '0');
      den *= 10;
    }
    num = wholeValue * den + fractionValue;
  } else if (!parseCount(text, num)) {
    return false;
  }
  // Only the decimal form can arrive here with zero, as in "0.0".
  if (num <= 0) return false;
  int64_t common = gcd(num, den);
  num /= common;
  den /= common;
  // Sensible rates only: at most 1000 frames per second, at least one per 1000 s.
  if (num > 1000 * den || num * 1000 < den) return false;
  rate.num = num;
  rate.den = den;
  return true;
}

// The division by 3 drops the remainder, then the width is rounded up to an even number: 124 rows
// give 165, then 166. The steps must run from left to right, since "/ 2 * 2" is what clears the
// odd pixel.
int videoWidthFor(int height) { return (height * 4 / 3 + 1) / 2 * 2; }

const char* usageText() {
  return "Usage: zentrivo-capture [options]\n"
         "Renders Zentrivo offline, headless, one frame per step of the clock: the same\n"
         "options always give the same pictures and video. It reads the data/ of the working\n"
         "folder, else the one beside it, else /usr/share/games/zentrivo's (or --root's).\n"
         "\n"
         "  --mono            one plain picture per frame\n"
         "  --anaglyph        red/cyan stereo (the default)\n"
         "  --at SECONDS      only the frame at this music time; repeat for more, in that order\n"
         "  --from SECONDS    start of the range (default 0)\n"
         "  --to SECONDS      end of the range, not included: --from 100 --to 110 is 10 s;\n"
         "                    a range always ends with the frame in which the piece asks to\n"
         "                    quit (the default end, at 186.1 s)\n"
         "  --fps RATE        frames per second: 60 (default), 30, 60000/1001, 29.97; every\n"
         "                    frame is the one a viewer sees after the piece played from its\n"
         "                    start at this rate (also for --at)\n"
         "  --png PATH        one frame: that PNG file; several: a folder of frame-000000.png...\n"
         "  --video FILE      H.264 video (yuv420p) with the music from --from muxed in (AAC)\n"
         "  --video-height H  the video scaled to H rows at 4:3 (1080: 1440x1080, 2160:\n"
         "                    2880x2160); PNG frames and the sheet stay 800x600\n"
         "  --scale-filter F  the scaler for --video-height: lanczos (default, smooth) or\n"
         "                    nearest (sharp pixels)\n"
         "  --sheet FILE.png  a contact sheet of evenly spaced frames, labelled with their time\n"
         "  --jobs N          a range longer than one chunk, and each --at moment, is drawn\n"
         "                    by a fresh renderer: N at a time (default: one per core, at\n"
         "                    most 16); the pictures and the video are the same for every N\n"
         "  --chunk FRAMES    frames per chunk (default: an eighth of the range, 120 to 600,\n"
         "                    evened out)\n"
         "  --root DIR        the folder that holds data/ (default: the working folder,\n"
         "                    else the program's own, else /usr/share/games/zentrivo);\n"
         "                    output paths stay relative to the working folder\n"
         "  --trace           the demo's mesh trace on standard output (off by default)\n"
         "  --help            this text\n"
         "  --version         the version\n"
         "\n"
         "Frames are 800x600, the demo's whole framebuffer. Progress (on a terminal) and\n"
         "the summary go to standard error.\n";
}

// The version macro has to be a string literal, because it is joined to its neighbours at compile
// time.
const char* versionText() { return "zentrivo-capture " ZENTRIVO_VERSION "\n"; }

// Parses into a throwaway object, so a command line with any error counts as no trace, even if
// --trace is in it.
bool asksForTrace(int argc, const char* const* argv) {
  CaptureOptions options;
  return parseOptions(argc, argv, options).empty() && options.trace;
}

// Expects freshly constructed options: several "given twice" checks take a value that differs from
// its default as proof of an earlier occurrence. After an error the options stay partly filled and
// should not be used.
std::string parseOptions(int argc, const char* const* argv, CaptureOptions& options) {
  // These flags cover options whose explicit value can equal the default, such as "--from 0" or
  // "--fps 60", where the stored value cannot show that they were given.
  bool sawMono = false;
  bool sawAnaglyph = false;
  bool sawFrom = false;
  bool sawFps = false;
  bool sawScaleFilter = false;
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    if (name == "--help" || name == "-h") {
      options.help = true;
      continue;
    }
    if (name == "--version") {
      options.version = true;
      continue;
    }
    if (name == "--trace") {
      options.trace = true;
      continue;
    }
    if (name == "--mono") {
      sawMono = true;
      options.anaglyph = false;
      continue;
    }
    if (name == "--anaglyph") {
      sawAnaglyph = true;
      options.anaglyph = true;
      continue;
    }
    // Each name listed here needs its own branch below. The last branch treats whatever remains as
    // a path and falls back to root, so a name without a branch would overwrite that folder.
    bool takesValue = name == "--at" || name == "--from" || name == "--to" || name == "--fps" ||
                      name == "--png" || name == "--video" || name == "--sheet" ||
                      name == "--root" || name == "--jobs" || name == "--chunk" ||
                      name == "--video-height" || name == "--scale-filter";
    if (!takesValue) {
      // Names are compared whole, so "--fps=30" ends here as an unknown option; the value must be
      // a separate argument.
      if (name.rfind("-", 0) == 0) return "unknown option '" + name + "'";
      return "unexpected argument '" + name + "'";
    }
    if (i + 1 >= argc) return "'" + name + "' needs a value";
    // The next argument is taken as it stands, even with a leading dash, and the extra increment
    // keeps the loop from reading it as an option.
    std::string value = argv[++i];
    if (name == "--at" || name == "--from" || name == "--to") {
      double seconds = 0.0;
      if (!parseSeconds(value, seconds)) {
        return "'" + name + "' wants a music time in seconds (0 or more), not '" + value + "'";
      }
      if (name == "--at") {
        options.at.push_back(seconds);
      } else if (name == "--from") {
        if (sawFrom) return "'--from' given twice";
        sawFrom = true;
        options.from = seconds;
      } else {
        if (options.hasTo) return "'--to' given twice";
        options.hasTo = true;
        options.to = seconds;
      }
    } else if (name == "--jobs") {
      // Zero can stand for "not given" because parseCount never accepts it as a value.
      if (options.jobs != 0) return "'--jobs' given twice";
      int64_t jobs = 0;
      if (!parseCount(value, jobs) || jobs > kMaxJobs) {
        return "'--jobs' wants a number of processes from 1 to " + std::to_string(kMaxJobs) +
               ", not '" + value + "'";
      }
      options.jobs = static_cast<int>(jobs);
    } else if (name == "--chunk") {
      if (options.chunkFrames != 0) return "'--chunk' given twice";
      if (!parseCount(value, options.chunkFrames)) {
        return "'--chunk' wants a number of frames (1 or more), not '" + value + "'";
      }
    } else if (name == "--video-height") {
      if (options.videoHeight != 0) return "'--video-height' given twice";
      int64_t height = 0;
      // Odd heights are refused because yuv420p stores colour at half the rows: 1080 passes, 1081
      // does not.
      if (!parseCount(value, height) || height % 2 != 0 || height < kMinVideoHeight ||
          height > kMaxVideoHeight) {
        return "'--video-height' wants an even number of rows from " +
               std::to_string(kMinVideoHeight) + " to " + std::to_string(kMaxVideoHeight) +
               ", not '" + value + "'";
      }
      options.videoHeight = static_cast<int>(height);
    } else if (name == "--scale-filter") {
      if (sawScaleFilter) return "'--scale-filter' given twice";
      sawScaleFilter = true;
      if (value != "lanczos" && value != "nearest") {
        return "'--scale-filter' wants lanczos or nearest, not '" + value + "'";
      }
      options.scaleFilter = value;
    } else if (name == "--fps") {
      if (sawFps) return "'--fps' given twice";
      sawFps = true;
      if (!parseFrameRate(value, options.fps)) {
        return "'--fps' wants a rate such as 60, 29.97 or 60000/1001 (up to 1000), not '" +
               value + "'";
      }
    } else {
      std::string* target = name == "--png"     ? &options.png
                            : name == "--video" ? &options.video
                            : name == "--sheet" ? &options.sheet
                                                : &options.root;
      if (!target->empty()) return "'" + name + "' given twice";
      // Refusing an empty path keeps the check above reliable, since a non-empty target is the
      // only sign that the option was already given.
      if (value.empty()) return "'" + name + "' needs a non-empty path";
      *target = value;
    }
  }
  // Help and version skip the combination rules below, but not the errors found during the walk:
  // "--help --bogus" still reports the unknown option.
  if (options.help || options.version) return "";
  if (sawMono && sawAnaglyph) return "'--mono' and '--anaglyph' exclude each other";
  if (!options.at.empty() && (sawFrom || options.hasTo || options.chunkFrames != 0)) {
    return "'--at' does not mix with '--from', '--to' or '--chunk'";
  }
  // Checked after the walk, so --to may come before --from. Without --from the start is 0, which
  // makes "--to 0" an error as well.
  if (options.hasTo && options.to <= options.from) {
    return "'--to' must lie after '--from' (the range holds the frames before --to)";
  }
  if (!options.at.empty() && !options.video.empty()) {
    return "'--video' needs a range ('--from'/'--to'), not single '--at' moments";
  }
  if (options.videoHeight != 0 && options.video.empty()) {
    return "'--video-height' scales the video: give '--video' too";
  }
  // The flag is tested instead of the filter's name, since an explicit "lanczos" looks like the
  // default. As a height without --video was refused just above, a filter that passes here has a
  // video to work on.
  if (sawScaleFilter && options.videoHeight == 0) {
    return "'--scale-filter' goes with '--video-height'";
  }
  return "";
}

}  // namespace capture
