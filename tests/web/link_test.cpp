// The page's link (web/link.h): each part alone and together, in any order, and the parts
// it leaves out, which must never keep the piece from playing.
#include "web/link.h"

#include <gtest/gtest.h>

namespace {

struct LinkCase {
  const char* fragment;
  double time;
  bool answered;
  bool anaglyph;
  bool still;
};

class LinkParts : public testing::TestWithParam<LinkCase> {};

TEST_P(LinkParts, ReadAsTheyAsk) {
  const LinkCase& c = GetParam();
  const web::Link link = web::parseLink(c.fragment);
  EXPECT_DOUBLE_EQ(link.time, c.time) << "#" << c.fragment;
  EXPECT_EQ(link.answered, c.answered) << "#" << c.fragment;
  if (c.answered) {
    EXPECT_EQ(link.anaglyph, c.anaglyph) << "#" << c.fragment;
  }
  EXPECT_EQ(link.still, c.still) << "#" << c.fragment;
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkParts,
    testing::Values(
        LinkCase{"", 0.0, false, true, false},
        LinkCase{"t=105", 105.0, false, true, false},
        LinkCase{"t=113.25&anaglyph", 113.25, true, true, false},
        LinkCase{"mono&t=40", 40.0, true, false, false},
        LinkCase{"t=105&still&mono", 105.0, true, false, true},
        LinkCase{"still", 0.0, false, true, true},
        // The last answer given counts, as a later word does.
        LinkCase{"mono&anaglyph", 0.0, true, true, false},
        // Left out: not seconds, negative, not finite, trailing text, unknown parts, empty parts.
        LinkCase{"t=abc&mono", 0.0, true, false, false},
        LinkCase{"t=-3", 0.0, false, true, false},
        LinkCase{"t=inf", 0.0, false, true, false},
        LinkCase{"t=nan&still", 0.0, false, true, true},
        LinkCase{"t=12s", 0.0, false, true, false},
        LinkCase{"t=", 0.0, false, true, false},
        LinkCase{"&&t=7&&loud&", 7.0, false, true, false},
        LinkCase{"T=9&Mono", 0.0, false, true, false}));

}  // namespace
