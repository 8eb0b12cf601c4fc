// Message boxes as the page's own box over the canvas, and the message that ends a run
// shown in the page.
#include <string>

#include "platform/message_box.h"
#include "platform/web/internal.h"
#include "platform/web/page.h"
#include "platform/web/page_calls.h"

namespace platform {
namespace {
int presetAnswer = 0;        // the question's answer from the link; 0: ask
bool gestureNeeded = false;  // with a preset answer: sound follows, which needs a gesture
}  // namespace

namespace web {
void answerQuestion(int answer, bool soundFollows) {
  presetAnswer = answer;
  gestureNeeded = soundFollows;
}
}  // namespace web

namespace native {

// Return (or a click on Yes) is Yes, Escape, N (or No) is No; an OK box takes Return,
// Escape or a click. The answer is the viewer's gesture that lets sound start.
int showMessageBox(Window*, const char* text, const char* title, unsigned flags) {
  if ((flags & 0xF) == kBoxYesNo && presetAnswer != 0) {
    if (gestureNeeded) zentrivo_page_gesture();
    return presetAnswer;
  }
  return zentrivo_page_ask(text, title, flags);
}

void showEndingMessage(const std::string& text) { zentrivo_page_ending(text.c_str()); }

// The page's own message shows over the canvas: nothing to hide.
void hideWindows() {}

}  // namespace native
}  // namespace platform
