// The demo's command line: what each option chooses, and the message of every refusal
// (naming what was refused).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {
using app::DemoOptions;
using Answer = DemoOptions::Answer;

// Feeds short argument lists to the command line parser and compares the problem text and the
// chosen options with tables of expected results. parse() supplies the program name and returns
// both outcomes together, so a case lists only what a user would type. The last test asks
// endsBeforeThePiece directly, with a line built the same way.
struct Parsed {
  std::string problem;
  DemoOptions options;
};

Parsed parse(std::vector<const char*> arguments) {
  // Fills the argv[0] slot, so even an empty case passes a count of 1.
  arguments.insert(arguments.begin(), "zentrivo");
  Parsed parsed;
  parsed.problem = app::parseDemoOptions(static_cast<int>(arguments.size()), arguments.data(),
                                         parsed.options);
  return parsed;
}

TEST(DemoCommandLine, EachOptionChoosesItsPart) {
  struct Case {
    std::vector<const char*> arguments;
    Answer answer;
    bool windowed;
  };
  // With no options the answer stays kAsk and the window flag false; the last row shows that order
  // is free and a repeated --window is accepted.
  const Case cases[] = {
      {{}, Answer::kAsk, false},
      {{"--anaglyph"}, Answer::kAnaglyph, false},
      {{"--mono"}, Answer::kMono, false},
      {{"--window"}, Answer::kAsk, true},
      {{"--mono", "--window"}, Answer::kMono, true},
      {{"--window", "--anaglyph", "--window"}, Answer::kAnaglyph, true},
  };
  for (const Case& c : cases) {
    const Parsed parsed = parse(c.arguments);
    // Copied into strings so that a failure prints the words themselves, without pointer values.
    SCOPED_TRACE(testing::PrintToString(std::vector<std::string>(c.arguments.begin(), c.arguments.end())));
    EXPECT_EQ(parsed.problem, "");
    EXPECT_EQ(parsed.options.answer, c.answer);
    EXPECT_EQ(parsed.options.windowed, c.windowed);
    EXPECT_FALSE(parsed.options.help || parsed.options.version);
  }
  EXPECT_TRUE(parse({"--help"}).options.help);
  EXPECT_TRUE(parse({"-h"}).options.help);
  EXPECT_TRUE(parse({"--version"}).options.version);
  // --help wins over what else is wrong on the line, as people try it after a mistake.
  EXPECT_EQ(parse({"--mono", "--anaglyph", "--help"}).problem, "");
}

TEST(DemoCommandLine, RefusesWhatItDoesNotKnowNamingIt) {
  // Option names are case-sensitive, a known option given a value gets its own message instead of
  // "unknown", and a lone dash counts as an argument.
  const std::pair<std::vector<const char*>, std::string> cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--Mono"}, "unknown option '--Mono'"},
      {{"--mono=yes"}, "option '--mono' takes no value (in '--mono=yes')"},
      {{"--window", "big"}, "unexpected argument 'big' (the demo takes options only)"},
      {{"-"}, "unexpected argument '-' (the demo takes options only)"},
      {{"--mono", "--anaglyph"}, "'--mono' and '--anaglyph' exclude each other"},
  };
  for (const auto& [arguments, problem] : cases) {
    EXPECT_EQ(parse(arguments).problem, problem);
  }
}

TEST(DemoCommandLine, EndsBeforeThePieceOnlyForHelpVersionOrARefusal) {
  const auto ends = [](std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "zentrivo");
    return app::endsBeforeThePiece(static_cast<int>(arguments.size()), arguments.data());
  };
  EXPECT_FALSE(ends({}));
  EXPECT_FALSE(ends({"--mono", "--window"}));
  EXPECT_TRUE(ends({"--help"}));
  EXPECT_TRUE(ends({"--version"}));
  // A refused line counts as an end too, just like help and version.
  EXPECT_TRUE(ends({"--bogus"}));
}
}  // namespace
