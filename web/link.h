// What a link to the page asks for, after its '#': parts joined by '&', in any order.
//   t=SECONDS   start at that moment of the music, the scenes' state replayed as the
//               capture tool replays an --at moment (the question is still asked)
//   mono        the question answered beforehand: a plain picture
//   anaglyph    the question answered beforehand: red/cyan
//   still       that one moment drawn and held, with no sound: the picture of
//               zentrivo-capture --at SECONDS (with --mono for mono)
// A part it does not know, or a time that is not a number of seconds from 0 on, is left
// out: the link still plays, as from a link without it.
#pragma once

#include <string>

namespace web {

struct Link {
  double time = 0.0;       // seconds of music the piece starts at
  bool answered = false;   // mono or anaglyph given
  bool anaglyph = true;    // the answer, when answered
  bool still = false;
};

Link parseLink(const std::string& fragment);

}  // namespace web
