// Messages of the window-system layer: a queue of (window, message, wParam, lParam) with
// the message numbers and virtual-key codes the program uses, which are Win32's own.
//
// Win32: the thread's own queue (PeekMessageA, PostMessageA, DispatchMessageA, WaitMessage,
// DefWindowProcA). SDL: a queue of ours; peekMessage first turns waiting SDL events into
// messages (keys, size, close, quit), then takes the first message for the window asked
// for. postMessage appends to the queue; dispatchMessage hands a message to its window's
// procedure; waitMessage sleeps until an event or a posted message is there.
#pragma once

#include <cstdint>

namespace platform {

struct Window;

// ---- message numbers --------------------------------------------------------
constexpr uint32_t kMessageCreate = 0x0001;      // sent once while a window is made; lParam: creation parameter
constexpr uint32_t kMessageSize = 0x0005;        // wParam: kSize*, lParam: client width | height << 16
constexpr uint32_t kMessageClose = 0x0010;       // the close button or a desktop quit request
constexpr uint32_t kMessageQuit = 0x0012;        // ends a message loop
constexpr uint32_t kMessageKeyDown = 0x0100;     // wParam: virtual-key code
constexpr uint32_t kMessageKeyUp = 0x0101;       // wParam: virtual-key code
constexpr uint32_t kMessageSysCommand = 0x0112;  // wParam: kSysCommand*
constexpr uint32_t kMessageUser = 0x0400;        // first private message number
// The browser's page only: its fullscreen was left by the browser (its own Escape, a
// refused request); the window plays on in the page.
constexpr uint32_t kMessageFullscreenLeft = 0x8001;

// ---- size kinds (wParam of kMessageSize) -------------------------------------
constexpr uintptr_t kSizeRestored = 0;
constexpr uintptr_t kSizeMinimized = 1;
constexpr uintptr_t kSizeMaximized = 2;

// ---- system commands (wParam of kMessageSysCommand) --------------------------
constexpr uintptr_t kSysCommandScreenSave = 0xF140;
constexpr uintptr_t kSysCommandMonitorPower = 0xF170;

// ---- virtual-key codes ---------------------------------------------------------
// Letters are 'A'..'Z' (65..90), digits '0'..'9' (48..57). On SDL, keys with no code of
// ours arrive as kKeyUnknownBase + their SDL scancode, always above 255.
constexpr uintptr_t kKeyBackspace = 8;
constexpr uintptr_t kKeyTab = 9;
constexpr uintptr_t kKeyReturn = 13;
constexpr uintptr_t kKeyShift = 16;
constexpr uintptr_t kKeyControl = 17;
constexpr uintptr_t kKeyMenu = 18;
constexpr uintptr_t kKeyPause = 19;
constexpr uintptr_t kKeyEscape = 27;
constexpr uintptr_t kKeySpace = 32;
constexpr uintptr_t kKeyPageUp = 33;
constexpr uintptr_t kKeyPageDown = 34;
constexpr uintptr_t kKeyEnd = 35;
constexpr uintptr_t kKeyHome = 36;
constexpr uintptr_t kKeyLeft = 37;
constexpr uintptr_t kKeyUp = 38;
constexpr uintptr_t kKeyRight = 39;
constexpr uintptr_t kKeyDown = 40;
constexpr uintptr_t kKeyInsert = 45;
constexpr uintptr_t kKeyDelete = 46;
constexpr uintptr_t kKeyF1 = 112;  // F1..F12 are 112..123
constexpr uintptr_t kKeyUnknownBase = 0x200;

// The low and high 16 bits of a size message's lParam.
constexpr uint32_t lowWord(intptr_t value) { return static_cast<uint32_t>(value) & 0xFFFF; }
constexpr uint32_t highWord(intptr_t value) { return (static_cast<uint32_t>(value) >> 16) & 0xFFFF; }
constexpr intptr_t makeSizeParam(int width, int height) {
  return static_cast<intptr_t>((static_cast<uint32_t>(height) & 0xFFFF) << 16 |
                               (static_cast<uint32_t>(width) & 0xFFFF));
}

// One message of the queue.
struct Message {
  Window* window = nullptr;
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

// A window's procedure: handles one message and returns its result.
using WindowProcedure = intptr_t (*)(Window* window, uint32_t message, uintptr_t wParam,
                                     intptr_t lParam);

// ---- the queue ------------------------------------------------------------------

// Appends a message for the window; false when the window does not exist.
bool postMessage(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Takes (remove) or looks at the first message for `window` (null: any window); false
// when there is none.
bool peekMessage(Message& out, Window* window, bool remove = true);

// Calls the procedure of the message's window with it; 0 when the window is gone.
intptr_t dispatchMessage(const Message& message);

// Sleeps until an event arrives or a message is queued.
void waitMessage();

// What happens to a message a procedure does not handle itself.
intptr_t defaultProcedure(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

}  // namespace platform
