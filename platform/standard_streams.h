// The program's standard streams. Standard output carries the mesh trace, some 1.5 MB in
// 23,000 lines a pass, which must never cost the viewer time: it is written in blocks
// (bufferStandardOutput), since Windows' C runtime leaves a stream to a console or any
// character device (NUL, a terminal under Wine) unbuffered, and mingw's printf then
// writes it one byte per system call (minutes of start-up before the first picture); on
// Windows a console's blocks go out through threads of the program's own, at the
// console's pace (platform/win32/console_writer.cpp). What waits in the block is written
// out before every message on standard error (both streams may share one console: the
// order stays the order they were written in), before every box (the program may wait
// there, or be ended there), once a pass's start-up is done (nothing waits while the piece
// plays) and at exit, however the run ends. Messages on standard error go out whole, in
// one write each.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

// The format checks of the C library in use: mingw's own printf (C99, with %zu) on Windows.
#ifdef __MINGW_PRINTF_FORMAT
#define ZENTRIVO_PRINTF_FORMAT __MINGW_PRINTF_FORMAT
#else
#define ZENTRIVO_PRINTF_FORMAT printf
#endif

namespace platform {

// Writes standard output in 64 KiB blocks from now on. Called once, before anything is
// written to it (the demo's program does it before its static objects are made).
void bufferStandardOutput();

// Writes out what standard output holds.
void flushStandardOutput();

// Writes the message (printf format) to the stream in one piece, after what standard
// output holds.
void writeMessage(std::FILE* stream, const char* format, ...)
    __attribute__((format(ZENTRIVO_PRINTF_FORMAT, 2, 3)));

// The same with the arguments as a list; the text written.
std::string writeMessageList(std::FILE* stream, const char* format, std::va_list arguments);

}  // namespace platform
