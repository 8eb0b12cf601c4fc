// The command line: what is accepted, what is refused and with which message.
#include <gtest/gtest.h>

#include "tools/capture/capture_options.h"

namespace {

using capture::CaptureOptions;
using capture::FrameRate;

// The vector is taken by copy, so putting the program name at index 0, where argv has it, leaves
// the caller's list as it was. An empty return means the command line was accepted; otherwise it
// is the message.
std::string parse(std::vector<const char*> args, CaptureOptions& options) {
  args.insert(args.begin(), "zentrivo-capture");
  return capture::parseOptions(static_cast<int>(args.size()), args.data(), options);
}

// Each row is matched by a piece of its message, so the wording around that piece may change
// freely, while whatever the piece quotes, such as a limit or the refused value, is fixed here.
TEST(CaptureOptions, RefusesBadCommandLinesWithAMessageNamingTheFault) {
  struct Case {
    std::vector<const char*> args;
    const char* mustMention;
  };
  // Order matters in some rows: '--to 3' comes before '--from 4' and must still be refused, so the
  // two can only be compared once both are read. In '--at -1' the word after '--at' counts as its
  // value even though it starts with a dash.
  const Case cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"--at"}, "'--at' needs a value"},
      {{"--at", "ten"}, "not 'ten'"},
      {{"--at", "-1"}, "not '-1'"},
      {{"--at", "nan"}, "not 'nan'"},
      {{"--from", "5s"}, "not '5s'"},
      {{"--fps", "0"}, "'--fps'"},
      {{"--fps", "60/0"}, "'--fps'"},
      {{"--fps", "-30"}, "'--fps'"},
      {{"--fps", "100000"}, "'--fps'"},
      {{"--to", "3", "--from", "4"}, "'--to' must lie after '--from'"},
      {{"--from", "4", "--to", "4"}, "'--to' must lie after '--from'"},
      {{"--from", "1", "--from", "2"}, "'--from' given twice"},
      {{"--png", "a", "--png", "b"}, "'--png' given twice"},
      {{"--mono", "--anaglyph"}, "exclude each other"},
      {{"--at", "3", "--from", "1"}, "'--at' does not mix"},
      {{"--jobs", "0"}, "'--jobs' wants a number of processes from 1 to 64, not '0'"},
      {{"--jobs", "65"}, "not '65'"},
      {{"--chunk", "0"}, "'--chunk' wants a number of frames (1 or more), not '0'"},
      {{"--at", "3", "--chunk", "20"}, "'--at' does not mix"},
      {{"--at", "3", "--video", "x.mp4"}, "'--video' needs a range"},
      {{"--video", ""}, "non-empty path"},
      {{"--video", "v.mp4", "--video-height", "1081"}, "an even number of rows from 120 to 4320"},
      {{"--video", "v.mp4", "--video-height", "8640"}, "not '8640'"},
      {{"--video-height", "1080"}, "give '--video' too"},
      {{"--video", "v.mp4", "--video-height", "1080", "--scale-filter", "blur"},
       "lanczos or nearest, not 'blur'"},
      {{"--video", "v.mp4", "--scale-filter", "nearest"}, "goes with '--video-height'"},
  };
  for (const Case& c : cases) {
    // A new object per row keeps the values of one command line out of the next.
    CaptureOptions options;
    std::string message = parse(c.args, options);
    EXPECT_NE(message.find(c.mustMention), std::string::npos)
        << "args[0]=" << c.args[0] << " gave: '" << message << "'";
  }
}

TEST(CaptureOptions, ReadsAFullCommandLine) {
  CaptureOptions options;
  ASSERT_EQ(parse({"--mono", "--from", "12.5", "--to", "20", "--fps", "60000/1001", "--png", "out",
                   "--video", "v.mp4", "--sheet", "s.png", "--root", "build", "--jobs", "3", "--chunk", "90",
                   "--video-height", "2160", "--scale-filter", "nearest"},
                  options),
            "");
  // '--mono' turns off a flag that is on by default, as the second command line below shows.
  EXPECT_FALSE(options.anaglyph);
  EXPECT_EQ(options.from, 12.5);
  EXPECT_TRUE(options.hasTo);
  EXPECT_EQ(options.to, 20.0);
  EXPECT_EQ(options.fps.num, 60000);
  EXPECT_EQ(options.fps.den, 1001);
  EXPECT_EQ(options.png, "out");
  EXPECT_EQ(options.video, "v.mp4");
  EXPECT_EQ(options.sheet, "s.png");
  EXPECT_EQ(options.root, "build");
  EXPECT_EQ(options.jobs, 3);
  EXPECT_EQ(options.chunkFrames, 90);
  EXPECT_EQ(options.videoHeight, 2160);
  EXPECT_EQ(options.scaleFilter, "nearest");

  CaptureOptions defaults;
  ASSERT_EQ(parse({"--at", "3", "--at", "1.5"}, defaults), "");
  EXPECT_TRUE(defaults.anaglyph);
  EXPECT_EQ(defaults.at, (std::vector<double>{3.0, 1.5}));   // in the order given
  EXPECT_FALSE(defaults.hasTo);
  // 0 is what jobs holds when '--jobs' is absent; the command line itself refuses 0, so the two
  // cannot be confused. The same goes for videoHeight, whose smallest accepted value is 120.
  EXPECT_EQ(defaults.jobs, 0);
  EXPECT_EQ(defaults.fps.num, 60);
  EXPECT_EQ(defaults.videoHeight, 0);
  EXPECT_EQ(defaults.scaleFilter, "lanczos");

  // Moments are reached at a rate of their own choosing, by several renderers at once.
  CaptureOptions moments;
  ASSERT_EQ(parse({"--at", "45", "--fps", "30", "--jobs", "2"}, moments), "");
  EXPECT_EQ(moments.fps.num, 30);
  EXPECT_EQ(moments.jobs, 2);
}

TEST(CaptureOptions, FrameRatesStayExactFractions) {
  struct Case {
    const char* text;
    int64_t num, den;
  };
  // The expected fractions are in lowest terms, however the rate was written: 23.976 is
  // 23976/1000, and dividing both by 8 gives 2997/125; 120/2 becomes 60/1.
  const Case cases[] = {{"60", 60, 1},       {"60000/1001", 60000, 1001}, {"29.97", 2997, 100},
                        {"25.0", 25, 1},     {"120/2", 60, 1},            {"0.5", 1, 2},
                        {"23.976", 2997, 125}};
  for (const Case& c : cases) {
    FrameRate rate;
    ASSERT_TRUE(capture::parseFrameRate(c.text, rate)) << c.text;
    EXPECT_EQ(rate.num, c.num) << c.text;
    EXPECT_EQ(rate.den, c.den) << c.text;
  }
  // Digits are needed on both sides of a slash and after a point, and zero is no rate. 0.0000001
  // is well formed and above zero, yet refused as well.
  for (const char* bad : {"", "/", "60/", "/2", "6a", "1.2.3", ".", "60.", "0/5", "0.0000001"}) {
    FrameRate rate;
    EXPECT_FALSE(capture::parseFrameRate(bad, rate)) << bad;
  }
}

TEST(CaptureOptions, AScaledVideoKeepsTheFrames4To3AtAnEvenWidth) {
  EXPECT_EQ(capture::videoWidthFor(1080), 1440);
  EXPECT_EQ(capture::videoWidthFor(2160), 2880);
  EXPECT_EQ(capture::videoWidthFor(600), 800);
  // The even neighbours are 1332 and 1334, about 1.33 and 0.67 away, so rounding goes up here.
  EXPECT_EQ(capture::videoWidthFor(1000), 1334);   // 1333.3: the even width nearest
}

}  // namespace
