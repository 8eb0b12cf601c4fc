// The queue of (window, message, wParam, lParam) that a backend without a queue of the
// system's keeps itself (SDL, the browser's page; Win32 has the thread's own): posted
// messages in order, taken first for the window asked for. Not for code above the layer.
#pragma once

#include "platform/messages.h"

namespace platform::detail {

// Appends a message (the backend has checked that its window is alive).
void queueMessage(const Message& message);

// Takes (remove) or looks at the first message for `window` (null: any window); false
// when there is none.
bool takeQueuedMessage(Message& out, Window* window, bool remove);

// Drops the queued messages of a window that goes away.
void dropMessagesFor(Window* window);

// True when no message waits.
bool queueEmpty();

}  // namespace platform::detail
