// Attaching a context: the ES 2 calls, the layer's objects and GL's initial state.
#include "es2/layer.h"

#include <cstdio>

#include "es2/calls.h"
#include "es2/state.h"

namespace es2 {

Layer layer;

namespace {
char error[256] = "";

// GL's initial state and no objects; the change counts go on (the programs of the next
// context must take every value again), and so does a test's line width limit.
void reset() {
  uint32_t changes[kGroupCount];
  for (int g = 0; g < kGroupCount; ++g) changes[g] = layer.changes[g] + 1;
  const float lineWidthLimit = layer.lineWidthLimit;
  layer = Layer{};
  for (int g = 0; g < kGroupCount; ++g) layer.changes[g] = changes[g];
  layer.lineWidthLimit = lineWidthLimit;
  for (MatrixStack* s : {&layer.modelview, &layer.projection, &layer.texture}) s->entries[0] = identity();
  forgetDrawingObjects();
}
}  // namespace

bool attach(const void* context, Loader loader) {
  if (context != nullptr && context == layer.context) return true;
  if (const char* missing = loadCalls(loader)) {
    std::snprintf(error, sizeof error, "OpenGL ES 2 entry point %s not found", missing);
    return false;
  }
  reset();
  layer.held.reserve(16384);
  layer.stripEnds.reserve(256);
  layer.attribStack.reserve(4);
  const char* failure = nullptr;
  if (!makeDrawingObjects(&failure)) {
    std::snprintf(error, sizeof error, "%s", failure);
    return false;
  }
  // GL starts with the viewport and the scissor box on the whole drawable.
  gl.GetIntegerv(GL_VIEWPORT, layer.fixed.viewport);
  gl.GetIntegerv(0x0C10 /* GL_SCISSOR_BOX */, layer.fixed.scissor);
  applyServerState(layer.fixed);
  const GLubyte* version = gl.GetString(GL_VERSION);
  std::snprintf(layer.version, sizeof layer.version, "1.1 Zentrivo's fixed function over %s",
                version != nullptr ? reinterpret_cast<const char*>(version) : "OpenGL ES 2");
  layer.context = context;
  return true;
}

void detach(const void* context) {
  if (context == layer.context) reset();
}

const char* lastError() { return error; }

void drawHeld() { flushBatches(); }

void setLineWidthLimit(float width) {
  flushBatches();
  layer.lineWidthLimit = width;
  ++layer.changes[kLine];
}

}  // namespace es2
