// A message after which the run ends (a data file missing or damaged, no display): one
// call, so that every such message reaches the viewer on both systems. The message is
// written to its stream as it stands, in one piece after the trace written so far
// (standard error; the mesh reader's untyped-attribute line goes to standard output). A
// program started from a desktop menu, a shortcut or a double-click has no stream anyone
// sees, so there the message is also shown in a box titled "Error" with the exclamation
// icon, once the desktop has its mode back: on Windows unless the program was started from
// a console (which then shows both streams), on Linux when standard error is no terminal
// and the demo has a display (the capture tool, headless, never shows one).
#pragma once

#include <cstdio>

#include "platform/standard_streams.h"

namespace platform {

// Writes the message (printf format) and shows it where the system needs; the caller ends
// the run, or goes on after a fault the viewer must know of (a damaged music file, said
// before the first window).
void writeEndingMessage(std::FILE* stream, const char* format, ...)
    __attribute__((format(ZENTRIVO_PRINTF_FORMAT, 2, 3)));

// The same, then the process ends with the status (the exit handlers give the desktop its
// mode and cursor back).
[[noreturn]] void endRun(int status, std::FILE* stream, const char* format, ...)
    __attribute__((format(ZENTRIVO_PRINTF_FORMAT, 3, 4)));

}  // namespace platform
