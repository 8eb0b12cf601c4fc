// Message boxes: a title, a text, OK or Yes/No buttons (Win32: MessageBoxA with these
// flags). Where no box can be shown (SDL with no display or the offscreen driver) the text
// goes to standard error instead and the answer is OK, or Yes to a question: a question is
// then not answered No.
#pragma once

namespace platform {

struct Window;

// Button sets and icons (flags combine one of each).
constexpr unsigned kBoxOk = 0x0;
constexpr unsigned kBoxYesNo = 0x4;
constexpr unsigned kBoxIconQuestion = 0x20;
constexpr unsigned kBoxIconExclamation = 0x30;

// Answers.
constexpr int kAnswerOk = 1;
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;

// Shows the box and waits for the answer. Return is Yes (or OK), Escape is No.
int messageBox(Window* owner, const char* text, const char* title, unsigned flags);

}  // namespace platform
