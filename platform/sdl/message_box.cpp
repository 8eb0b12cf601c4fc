// Message boxes through SDL, with standard error where no box can be shown.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/end_signals.h"
#include "platform/message_box.h"
#include "platform/sdl/internal.h"

namespace platform {

std::atomic<bool>& detail::boxOnScreen() {
  static std::atomic<bool> shown{false};
  return shown;
}

namespace native {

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
  detail::boxOnScreen() = true;
  const int shown = SDL_ShowMessageBox(&data, &pressed);
  detail::boxOnScreen() = false;
  if (endSignal() != 0) return question ? kAnswerYes : kAnswerOk;  // closed by the signal
  if (shown != 0) {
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

// Started from a terminal, standard error is where the viewer reads; from a desktop menu
// it is a session log at best, and the demo's display shows the box.
void showEndingMessage(const std::string& text) {
  if (isatty(STDERR_FILENO) == 0) detail::showEndingBox(text, detail::boxesOnDisplay());
}

void hideWindows() {
  for (Window* window : detail::windows()) SDL_HideWindow(window->sdl);
}

}  // namespace native
}  // namespace platform
