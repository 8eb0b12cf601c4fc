// How a long range is shared among processes, each with its own renderer. A chunk is
// a run of consecutive frames that one process renders after its own start-up.
// A chunk that opens inside a window whose frames carry state (the tunnel, the
// landscape, the exhausts) first replays the frames since that state began without
// drawing their pixels, so its scenes go on exactly as in one unbroken run over the range.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/capture/frame_plan.h"

namespace capture {

struct Chunk {
  int64_t warmFrom = 0;   // first frame replayed (equals first when there is nothing to replay)
  int64_t first = 0;      // first frame delivered
  int64_t end = -1;       // one past the last frame; -1: up to the piece's quit request
};

// Frames per chunk at most, by default. The chunks depend on the range alone, never on the number
// of processes, so every --jobs gives the same pictures: a renderer's last bits of
// rounding at a few edges depend on what it drew before (its vertex buffers fill and
// wrap differently), and each chunk always starts from a fresh renderer.
constexpr int64_t kChunkFrames = 600;

// The chunks of frames 0..frames-1 of a range, in frame order, of even length, each
// of at most chunkFrames frames.
std::vector<Chunk> planChunks(const FramePlan& plan, int64_t frames,
                              int64_t chunkFrames = kChunkFrames);

// The first frame that a chunk of frames first..end-1 must replay from.
int64_t warmStartOf(const FramePlan& plan, int64_t first, int64_t end);

// The order to start chunks in: the dearest (frames drawn, replayed frames at a
// fraction of their cost) first, so the longest never starts last.
std::vector<size_t> startOrder(const std::vector<Chunk>& chunks);

}  // namespace capture
