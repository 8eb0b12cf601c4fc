// Message boxes through SDL, with standard error where no box can be shown.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/sdl/internal.h"
#include "platform/message_box.h"

namespace platform::native {

int showMessageBox(Window* owner, const char* text, const char* title, unsigned flags) {
  const bool question = (flags & 0xF) == kBoxYesNo;

  SDL_MessageBoxButtonData buttons[2];
  int buttonCount = 0;
  if (question) {
    buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kAnswerYes, "Yes"};
    buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kAnswerNo, "No"};
    buttonCount = 2;
  } else {
    buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                  kAnswerOk, "OK"};
    buttonCount = 1;
  }
  SDL_MessageBoxData data{};
  data.flags = (flags & 0xF0) == kBoxIconExclamation ? SDL_MESSAGEBOX_WARNING
                                                      : SDL_MESSAGEBOX_INFORMATION;
  data.window = owner != nullptr ? owner->sdl : nullptr;
  data.title = title;
  data.message = text;
  data.numbuttons = buttonCount;
  data.buttons = buttons;
  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) {
    // No box possible (no display): say it on standard error instead.
    if (question) {
      std::fprintf(stderr, "%s: %s Yes (no message box could be shown)\n", title, text);
    } else {
      std::fprintf(stderr, "%s: %s\n", title, text);
    }
    return question ? kAnswerYes : kAnswerOk;
  }
  if (pressed == -1) return question ? kAnswerYes : kAnswerOk;  // box closed: not a No
  return pressed;
}

// Standard error is where a Linux program's last words belong (a terminal, the desktop's
// session log): no box beside it.
void showEndingMessage(const std::string&) {}

}  // namespace platform::native
