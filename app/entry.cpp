// The entry point: the question, the restart loop, the message loop and key handling.
#include "app/entry.h"

#include <cstdio>

#include "app/app_window.h"
#include "app/run_state.h"
#include "demo/anaglyph_mode.h"
#include "demo/frame.h"
#include "demo/schedule.h"
#include "demo/startup.h"
#include "demo/warm_up.h"
#include "platform/end_run.h"
#include "platform/end_signals.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/standard_streams.h"
#include "platform/window.h"
#include "services/music_clock.h"

namespace app {

namespace {
KeyTable keyTable;
AppInfo appInfo;
AppWindow windowRecord;

// The one message loop of a pass; returns when the window's quit message arrives.
void runMessageLoop(AppWindow& w, const PassCalls& calls) {
  for (;;) {
    platform::Message message;
    if (platform::peekMessage(message, w.window, true)) {
      if (message.message == platform::kMessageQuit) return;
      platform::dispatchMessage(message);
    } else if (w.isVisible == 1) {
      handleKeys(w);
      if (calls.drawFrame()) requestQuit(w);  // the piece has ended: this frame is its last
      platform::swapBuffers(w.deviceContext);
      if (calls.pictureShown != nullptr) calls.pictureShown();
    } else {
      platform::waitMessage();
    }
  }
}
// Start-up, then the later scenes drawn once out of sight, so that no cut waits for the
// renderer to meet a scene's GL state.
bool initializeAndWarmUp() {
  if (!demo::initializeDemo()) return false;
  demo::warmUpScenes();
  return true;
}

void checkTrackUpToThePiecesEnd() { services::checkTrack(demo::kPieceEndSeconds); }
}  // namespace

PassCalls demoPassCalls() {
  PassCalls calls;
  calls.checkTrack = checkTrackUpToThePiecesEnd;
  calls.startMusic = services::startMusic;
  calls.initializeDemo = initializeAndWarmUp;
  calls.playMusic = services::playMusic;
  calls.drawFrame = demo::drawFrame;
  calls.pictureShown = services::pictureShown;
  return calls;
}

AppWindow& demoWindow() { return windowRecord; }

int runDemo(void* instance, const DemoOptions& options) {
  return runDemoWith(instance, demoPassCalls(), options);
}

int runDemoWith(void* instance, const PassCalls& calls, const DemoOptions& options) {
  if (!platform::startVideo()) {
    platform::writeEndingMessage(stderr, "Zentrivo needs a display and found none (%s).\n",
                                 platform::lastError());
    return 1;
  }

  // 1. The record as every pass starts it.
  appInfo = AppInfo{instance, "OpenGL"};
  keyTable = KeyTable{};
  windowRecord = demoWindowRecord(keyTable, appInfo);

  // 2. The one question of the run, unless the command line answered it.
  if (options.answer == DemoOptions::Answer::kAsk) {
    const int answer = platform::messageBox(nullptr, "Anaglyphic Mode(highly recommended)?",
                                            "Anaglyphic Mode",
                                            platform::kBoxYesNo | platform::kBoxIconQuestion);
    demo::anaglyphMode = answer == platform::kAnswerNo ? 0 : 1;
  } else {
    demo::anaglyphMode = options.answer == DemoOptions::Answer::kAnaglyph ? 1 : 0;
  }
  if (platform::endSignal() != 0) return 0;  // asked to end during the question
  if (calls.checkTrack != nullptr) calls.checkTrack();

  // 3. The window class.
  if (!registerWindowClass(appInfo)) {
    platform::messageBox(nullptr, "Error Registering Window Class!", "Error",
                         platform::kBoxOk | platform::kBoxIconExclamation);
    return -1;
  }

  // 4-5. Passes until one ends the run.
  int exitCode = 0;
  keepRunning = 1;
  if (options.windowed) windowRecord.isFullScreen = 0;
  wantFullscreen = windowRecord.isFullScreen;
  while (keepRunning == 1 && platform::endSignal() == 0) {
    windowRecord.isFullScreen = wantFullscreen;
    if (!createAppWindow(windowRecord)) {
      platform::messageBox(nullptr, "Error Creating OpenGL Window", "Error",
                           platform::kBoxOk | platform::kBoxIconExclamation);
      keepRunning = 0;
      exitCode = 1;  // the run failed: say so to whoever started it
      break;
    }
    calls.startMusic();
    if (calls.initializeDemo()) {
      platform::flushStandardOutput();  // the pass's trace is out before the piece plays
      calls.playMusic();
      runMessageLoop(windowRecord, calls);
    } else {
      requestQuit(windowRecord);
    }
    destroyAppWindow(windowRecord);
  }

  platform::unregisterClass(appInfo.className, appInfo.instance);
  return exitCode;
}

void handleKeys(AppWindow& window) {
  KeyTable& keys = *window.keys;
  const auto seen = [&keys](uintptr_t key) {
    return keys.down[key] == 1 || keys.pressed[key] == 1;
  };
  if (seen(platform::kKeyEscape)) requestQuit(window);
  if (seen(platform::kKeyF1)) requestFullscreenToggle(window);
  for (int32_t& press : keys.pressed) press = 0;  // each press counts for one frame
}

}  // namespace app
