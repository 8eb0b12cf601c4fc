// How a capture is shared among processes, each with its own renderer. A chunk is a
// run of consecutive frames that one process renders after its own start-up. Every
// chunk first replays, without drawing their pixels, the frames a viewer saw since
// the state its scenes carry began (the tunnel's, the landscape's, the exhausts'),
// on the rate's steps up to its first frame (their state steps alone, stepFrame): so
// every frame it writes is the frame of one unbroken run of the piece from its start,
// wherever the chunk, the range or the --at moment opens. What is replayed more than
// once (each chunk from its scenes' start) is bounded by the carrying spans' length,
// some 5000 steps at 60 fps, and the summary shows it.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/capture/frame_plan.h"

namespace capture {

struct Chunk {
  int64_t replayed = 0;   // frame steps replayed before the first (0: nothing carried into it)
  int64_t first = 0;      // first frame delivered
  int64_t end = 0;        // one past the last frame
};

// Frames per chunk at most, by default. The chunks depend on the range alone, never on the number
// of processes, so every --jobs gives the same pictures: a renderer's last bits of
// rounding at a few edges depend on what it drew before (its vertex buffers fill and
// wrap differently), and each chunk always starts from a fresh renderer.
constexpr int64_t kChunkFrames = 600;

// A shorter range is still cut into some eight chunks, of no fewer frames than this, so
// that a clip of a few seconds is drawn by several renderers too: a chunk's start-up
// costs a few tenths of a second of one core, its replay less.
constexpr int64_t kShortestChunkFrames = 120;

// The frames per chunk of a range of that many frames when --chunk does not say.
int64_t defaultChunkFrames(int64_t frames);

// The chunks of a plan in frame order: a range in chunks of even length, each of at
// most chunkFrames frames; every --at moment a chunk of its own.
std::vector<Chunk> planChunks(const FramePlan& plan, int64_t chunkFrames = kChunkFrames);

// The frame steps before frame `first` that a chunk of frames first..end-1 replays:
// back to the first frame of the earliest span whose state any of its spans goes
// on from.
int64_t replayStepsOf(const FramePlan& plan, int64_t first, int64_t end);

// What a chunk costs a renderer, in milliseconds of an anaglyph frame: each frame at
// the cost of its scene's frames, each replayed step at a small fraction of one.
double chunkCost(const FramePlan& plan, const Chunk& chunk);

// The order to start chunks in: the dearest first, so that the longest never starts
// last and the cheap ones fill the cores at the end.
std::vector<size_t> startOrder(const FramePlan& plan, const std::vector<Chunk>& chunks);

}  // namespace capture
