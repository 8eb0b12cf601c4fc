// A link's moment (web/link.h) made ready to be drawn: the frames a viewer saw on the way
// to it replayed for the state the scenes carry, exactly as `zentrivo-capture --at T`
// replays them (tools/capture/moment_replay.h), at the capture's 60 frames a second.
#pragma once

namespace web {

// After start-up, before the music plays: replays the frames before `seconds` on the
// manual clock, which is left at `seconds`.
void replayTo(double seconds);

}  // namespace web
