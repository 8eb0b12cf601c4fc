// Immediate mode's batches merged into draws as Mesa's GL 1.1 merges them (found by drawing on
// it: docs/es2-layer.md). glEnd draws nothing: the batches it ends are held while the next
// glBegin is of the same mode and nothing between them changes what a draw uses, and are drawn
// as one draw when something does (flushBatches, which every such entry point calls first) or
// when an attribute is given outside glBegin/glEnd that Mesa's vertex format lacks. Mesa's draw
// also ends where its own buffer of vertices fills, and how its quads are split depends on where
// each draw starts (draw.cpp), so the layer follows that buffer byte for byte: a vertex takes the
// bytes of the format, the attributes given inside glBegin/glEnd since Mesa's last draw.
#include "es2/state.h"

#include <cstddef>

namespace es2 {
namespace {

// Mesa's buffer of immediate-mode vertices: 512 KB. The vertex that would fill it ends the
// draw there, which goes on in a new buffer; a draw that leaves 1 KB or less unused is the
// buffer's last.
constexpr int kMesaBufferBytes = 512 * 1024;
constexpr int kMesaBufferLeftUnused = 1024;

// The bytes of a vertex in Mesa's buffer: the format's attributes in floats (glColor3f's 3).
int stride(unsigned format) {
  int floats = (format & kGivenPosition3) != 0 ? 3 : 2;
  if ((format & kGivenColour) != 0) floats += 3;
  if ((format & kGivenNormal) != 0) floats += 3;
  if ((format & kGivenTexCoord) != 0) floats += 2;
  return static_cast<int>(sizeof(float)) * floats;
}

// Vertices of one primitive of a mode whose primitives stand apart; 0 for the line strip.
int primitiveSize(int mode) {
  switch (mode) {
    case GL_QUADS: return 4;
    case GL_TRIANGLES: return 3;
    case GL_POINTS: return 1;
    default: return 0;
  }
}

// One of Mesa's draws: the held vertices before `end`; those from `keep` on (the batch in
// progress, or what of it goes on after the buffer filled) stay held, at the start.
void drawHeld(int end, int keep) {
  if (end > 0 && layer.heldMode >= 0) {
    drawVertices(static_cast<GLenum>(layer.heldMode), layer.held.data(), end, layer.stripEnds);
  }
  layer.held.erase(layer.held.begin(), layer.held.begin() + keep);
  layer.stripEnds.clear();
  layer.batchFirst = 0;
}

// The vertex given last filled Mesa's buffer: the whole primitives so far are drawn, and the
// batch goes on at the start of a new buffer (a line strip from its last vertex).
void bufferFilled() {
  const int count = static_cast<int>(layer.held.size());
  const int size = primitiveSize(layer.heldMode);
  const int inBatch = count - layer.batchFirst;
  const int end = size > 0 ? layer.batchFirst + inBatch / size * size : count;
  drawHeld(end, size > 0 ? end : count - 1);
  layer.mesaUsed = 0;
}

// The draw of the first `count` held vertices (the batches ended, or those before the batch in
// progress), whose bytes Mesa's buffer keeps; it leaves for a new one when little remains.
void drawFirst(int count) {
  if (count == 0) return;
  layer.mesaUsed += count * stride(layer.format);
  if (kMesaBufferBytes - layer.mesaUsed <= kMesaBufferLeftUnused) layer.mesaUsed = 0;
  drawHeld(count, count);
}

// The format grows by `given`: inside a batch Mesa draws the batches before it and goes on with
// this one in the larger format.
void grow(unsigned given) {
  if ((layer.format & given) == given) return;
  if (layer.begun >= 0) drawFirst(layer.batchFirst);
  layer.format |= given;
}

}  // namespace

void beginBatch(GLenum mode) {
  if (layer.heldMode >= 0 && layer.heldMode != static_cast<int>(mode)) flushBatches();
  layer.heldMode = static_cast<int>(mode);
  layer.batchFirst = static_cast<int>(layer.held.size());
}

void addToBatch(const Vertex& v, bool threeD) {
  grow(threeD ? kGivenPosition3 : 0u);
  layer.held.push_back(v);
  const int room = (kMesaBufferBytes - layer.mesaUsed) / stride(layer.format);
  if (static_cast<int>(layer.held.size()) >= room) bufferFilled();
}

void giveInBatch(Given attribute) { grow(attribute); }

void giveOutside(Given attribute) {
  if ((layer.format & attribute) == 0) flushBatches();
}

void endBatch() {
  // A primitive left unfinished is not drawn, as in GL.
  const int size = primitiveSize(layer.heldMode);
  const int inBatch = static_cast<int>(layer.held.size()) - layer.batchFirst;
  const int kept = size > 0 ? inBatch / size * size : (inBatch >= 2 ? inBatch : 0);
  layer.held.resize(static_cast<size_t>(layer.batchFirst + kept));
  if (layer.heldMode == GL_LINE_STRIP && kept > 0) layer.stripEnds.push_back(static_cast<int>(layer.held.size()));
}

void flushBatches() {
  // Inside glBegin/glEnd (where GL refuses a change of state) the batch in progress goes on.
  if (layer.begun >= 0) {
    drawFirst(layer.batchFirst);
    return;
  }
  drawFirst(static_cast<int>(layer.held.size()));
  layer.heldMode = -1;
  layer.format = 0;
}

}  // namespace es2
