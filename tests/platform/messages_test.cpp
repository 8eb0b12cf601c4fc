// The message queue: SDL events become messages for the right window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/messages.h"
#include "platform/window.h"

using namespace platform;

namespace {
// A close is answered here and never reaches defaultProcedure, so the default handling of a close
// can't interfere with windows that TearDown destroys.
intptr_t quietProcedure(Window* w, uint32_t m, uintptr_t wp, intptr_t lp) {
  return m == kMessageClose ? 0 : defaultProcedure(w, m, wp, lp);
}

// Two hidden windows of one class, the message queue emptied.
class MessagesTest : public ::testing::Test {
 protected:
  // The order matters: video first, then the class, then the windows that name it. A failed
  // assertion here keeps the test body from running. The queue is emptied last, so that messages
  // from creating the windows aren't counted by tests that expect exactly one.
  void SetUp() override {
    ASSERT_TRUE(startVideo()) << lastError();
    ASSERT_TRUE(registerClass({"MessagesTest", quietProcedure, nullptr}));
    WindowCreation c;
    c.className = "MessagesTest";
    c.width = 320;
    c.height = 200;
    first = createWindow(c);
    second = createWindow(c);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    drain();
  }
  void TearDown() override {
    destroyWindow(first);
    destroyWindow(second);
    unregisterClass("MessagesTest", nullptr);
  }
  void drain() {
    Message m;
    // A null window asks for any window's message, and true takes it off the queue, so the loop
    // ends once nothing is left.
    while (peekMessage(m, nullptr, true)) {
    }
  }
  // SDL events name their window by number, not by pointer, so the tests need the number behind a
  // platform window.
  uint32_t sdlId(Window* w) { return SDL_GetWindowID(static_cast<SDL_Window*>(nativeWindow(w))); }

  Window* first = nullptr;
  Window* second = nullptr;
};

TEST_F(MessagesTest, SdlEventsBecomeTheMessagesOfTheirWindow) {
  // Addressed to the second window, so that a translation which always picked the first would
  // fail. The scancode is filled in too, because the code of an unknown key is built from it.
  auto key = [this](SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = sdlId(second);
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    return e;
  };
  auto windowEvent = [this](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = sdlId(second);
    e.window.event = what;
    return e;
  };
  struct Case {
    const char* name;
    SDL_Event event;
    uint32_t message;
    uintptr_t wParam;
  };
  // The expected codes: a letter arrives as its capital, F1 is 112 and F12 is 112 + 11 = 123. A
  // key without a code of its own becomes kKeyUnknownBase plus its scancode.
  const Case cases[] = {
      {"Escape", key(SDLK_ESCAPE, true), kMessageKeyDown, 27},
      {"F1 up", key(SDLK_F1, false), kMessageKeyUp, 112},
      {"F12", key(SDLK_F12, true), kMessageKeyDown, 123},
      {"letter", key(SDLK_q, true), kMessageKeyDown, 'Q'},
      {"digit", key(SDLK_7, true), kMessageKeyDown, '7'},
      {"arrow", key(SDLK_LEFT, true), kMessageKeyDown, 37},
      {"right shift", key(SDLK_RSHIFT, true), kMessageKeyDown, 16},
      {"unknown key", key(SDLK_APPLICATION, true), kMessageKeyDown,
       kKeyUnknownBase + SDL_SCANCODE_APPLICATION},
      {"minimise", windowEvent(SDL_WINDOWEVENT_MINIMIZED), kMessageSize, kSizeMinimized},
      {"restore", windowEvent(SDL_WINDOWEVENT_RESTORED), kMessageSize, kSizeRestored},
      {"maximise", windowEvent(SDL_WINDOWEVENT_MAXIMIZED), kMessageSize, kSizeMaximized},
      {"close button", windowEvent(SDL_WINDOWEVENT_CLOSE), kMessageClose, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_Event event = c.event;
    SDL_PushEvent(&event);
    Message m;
    ASSERT_TRUE(peekMessage(m, second, true));
    EXPECT_EQ(m.window, second);
    EXPECT_EQ(m.message, c.message);
    EXPECT_EQ(m.wParam, c.wParam);
    // The size travels in lParam, width in the low word and height in the high one. The events are
    // made up and resize nothing, so it is still the 320 x 200 of SetUp; a minimised window's size
    // is not checked.
    if (c.message == kMessageSize && c.wParam != kSizeMinimized) {
      EXPECT_EQ(lowWord(m.lParam), 320u);
      EXPECT_EQ(highWord(m.lParam), 200u);
    }
    // Looks at both windows without removing anything, so a second message for either one would
    // show.
    EXPECT_FALSE(peekMessage(m, nullptr, false)) << "one event, one message";
  }
}

// SDL_QUIT carries no window, so this one event has to turn into a message for each.
TEST_F(MessagesTest, ADesktopQuitAsksEveryWindowToClose) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  Message m;
  ASSERT_TRUE(peekMessage(m, first, true));
  EXPECT_EQ(m.message, kMessageClose);
  ASSERT_TRUE(peekMessage(m, second, true));
  EXPECT_EQ(m.message, kMessageClose);
}

TEST_F(MessagesTest, APostedMessageGoesToItsWindowOnly) {
  ASSERT_TRUE(postMessage(first, kMessageQuit, 0, 0));
  Message m;
  // A look for the second window must neither return the first one's message nor take it away,
  // even when asked to remove.
  EXPECT_FALSE(peekMessage(m, second, true));
  EXPECT_TRUE(peekMessage(m, first, false)) << "looking leaves it queued";
  ASSERT_TRUE(peekMessage(m, first, true));
  EXPECT_EQ(m.message, kMessageQuit);

  // A window that goes takes its messages with it, and takes no new ones.
  ASSERT_TRUE(postMessage(first, kMessageUser + 1, 0, 0));
  destroyWindow(first);
  Window* gone = first;
  // Cleared so that TearDown doesn't destroy the same window a second time; the old pointer lives
  // on in `gone` only as a value that postMessage must refuse.
  first = nullptr;
  EXPECT_FALSE(peekMessage(m, nullptr, true));
  EXPECT_FALSE(postMessage(gone, kMessageQuit, 0, 0));
}

TEST_F(MessagesTest, WaitingEndsWithAnEventFromAnotherThreadOrAtOnceWithAQueuedMessage) {
  std::thread later([] {
    // The delay gives the main thread time to be waiting already when the event comes. Should it
    // come first, the wait simply ends at once.
    SDL_Delay(100);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
  });
  waitMessage();
  // The thread must be joined before its object goes, or std::thread ends the whole program.
  later.join();
  Message m;
  // The event names no window, so the question is for any window's message.
  EXPECT_TRUE(peekMessage(m, nullptr, true));

  postMessage(second, kMessageQuit, 0, 0);
  // No event is on its way now, so a wait that overlooked the queued message would hang here.
  waitMessage();  // returns: a message is there
  EXPECT_TRUE(peekMessage(m, second, true));
}
}  // namespace
