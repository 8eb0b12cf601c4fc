// Placeholder frame and start-up until the frame composition lands.
#include <GL/gl.h>

#include "demo/frame.h"
#include "demo/startup.h"

namespace {
AppWindow* recordedWindow = nullptr;
KeyTable* recordedKeys = nullptr;
}  // namespace

bool initializeDemo(AppWindow& window, KeyTable& keys) {
  recordedWindow = &window;
  recordedKeys = &keys;
  return true;
}
AppWindow* demoWindow() { return recordedWindow; }
KeyTable* demoKeys() { return recordedKeys; }

void drawFrame() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }
