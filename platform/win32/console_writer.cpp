// Standard output to a console, or any character device, through threads of our own. A
// console takes its time over the trace (Wine's shows some 3,000 lines a second, so a
// pass's 23,000 lines would hold the program for seconds before its first picture): the
// program writes into a pipe instead, one thread of ours empties the pipe into memory at
// once and another writes that to the console at the console's pace. Standard error joins
// the same pipe when it shows in the same console, so that the two keep their order. The
// picture never waits for the console; the text keeps every byte and its order, and the
// process does not end before it is all written. A file or a pipe takes a block at once:
// streams sent there stay as they are.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/internal.h"

namespace platform {
namespace {
struct ConsoleWriter {
  HANDLE console = nullptr;  // where standard output went
  HANDLE pipe = nullptr;     // the end the program's writes come out of
  std::mutex mutex;
  std::condition_variable changed;
  std::string waiting;       // read from the pipe, not yet written
  bool ended = false;        // the pipe is closed and empty
  std::thread reader, writer;
  std::vector<std::FILE*> streams;  // the program's streams that write into the pipe
};
ConsoleWriter* active = nullptr;  // never freed: it works until the process's very end

void readPipe(ConsoleWriter& w) {
  static char block[64 * 1024];
  DWORD got = 0;
  while (ReadFile(w.pipe, block, sizeof block, &got, nullptr) && got > 0) {
    std::lock_guard<std::mutex> hold(w.mutex);
    w.waiting.append(block, got);
    w.changed.notify_all();
  }
  std::lock_guard<std::mutex> hold(w.mutex);
  w.ended = true;
  w.changed.notify_all();
}

// Writes what comes out of the pipe with the line ends of a text stream (CR LF): the
// program's streams write the pipe in binary, a block in one call.
void writeConsole(ConsoleWriter& w) {
  std::string taken, text;
  for (;;) {
    {
      std::unique_lock<std::mutex> hold(w.mutex);
      w.changed.wait(hold, [&w] { return !w.waiting.empty() || w.ended; });
      if (w.waiting.empty()) return;
      taken.swap(w.waiting);
      w.waiting.clear();
    }
    text.clear();
    for (char c : taken) {
      if (c == '\n') text += '\r';
      text += c;
    }
    size_t at = 0;
    while (at < text.size()) {
      DWORD put = 0;
      const DWORD piece = static_cast<DWORD>(std::min<size_t>(text.size() - at, 64 * 1024));
      if (!WriteFile(w.console, text.data() + at, piece, &put, nullptr) || put == 0) break;
      at += put;
    }
  }
}

// At exit, after the last line (the mesh sets' releases): the pipe is closed, and the
// process waits until the console has it all.
void finish() {
  for (std::FILE* stream : active->streams) {
    std::fflush(stream);
    _close(_fileno(stream));
  }
  active->reader.join();
  active->writer.join();
}

// A stream's device (a console, NUL), or null when it goes to a file, a pipe or nowhere.
HANDLE characterDevice(std::FILE* stream) {
  const int descriptor = _fileno(stream);
  if (descriptor < 0) return nullptr;
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return nullptr;
  return GetFileType(handle) == FILE_TYPE_CHAR ? handle : nullptr;
}

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && GetConsoleMode(handle, &mode) != 0;
}
}  // namespace

void native::startStandardOutput() {
  // Standard error is written a message at a time (standard_streams.h flushes it after
  // each): Wine's C runtime writes an unbuffered stream a byte at a time.
  static char errorBlock[4096];
  std::setvbuf(stderr, errorBlock, _IOFBF, sizeof errorBlock);
  // The device: standard output's, else standard error's console. Both streams go through
  // the one pipe when they share that console, so that their order stays as written.
  HANDLE device = characterDevice(stdout);
  std::FILE* alone = stdout;
  if (device == nullptr) {
    device = isConsole(characterDevice(stderr)) ? characterDevice(stderr) : nullptr;
    alone = stderr;
  }
  if (device == nullptr) return;
  std::vector<std::FILE*> streams{alone};
  if (alone == stdout && isConsole(device) && isConsole(characterDevice(stderr))) streams.push_back(stderr);

  auto* w = new ConsoleWriter;
  HANDLE into = nullptr;
  const bool made = DuplicateHandle(GetCurrentProcess(), device, GetCurrentProcess(), &w->console, 0, FALSE,
                                    DUPLICATE_SAME_ACCESS) &&
                    CreatePipe(&w->pipe, &into, nullptr, 1024 * 1024);
  const int pipeDescriptor = made ? _open_osfhandle(reinterpret_cast<intptr_t>(into), _O_BINARY) : -1;
  if (pipeDescriptor < 0) {
    // Written straight, as before.
    for (HANDLE handle : {w->console, w->pipe, into}) {
      if (handle != nullptr) CloseHandle(handle);
    }
    delete w;
    return;
  }
  for (std::FILE* stream : streams) {
    std::fflush(stream);
    _dup2(pipeDescriptor, _fileno(stream));
    _setmode(_fileno(stream), _O_BINARY);
    w->streams.push_back(stream);
  }
  _close(pipeDescriptor);
  w->reader = std::thread(readPipe, std::ref(*w));
  w->writer = std::thread(writeConsole, std::ref(*w));
  active = w;
  std::atexit(finish);
}

}  // namespace platform
