// The capture's child processes (renderers, encoders, the muxer) end with the process
// that started them, however it ends: a renderer left without its parent would draw
// on at full speed for nobody.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace capture {

// The first thing a freshly forked child does: it gets SIGKILL once the thread that
// forked it ends (always the parent's main thread here), and ends at once if the
// parent is already gone.
void dieWithParent(pid_t parent);

// Starts a program with arguments in a process group of its own (so that Ctrl-C stops
// the capture, which then ends the program's input, rather than the program under it)
// that dies with this process. stdinFd (or -1 for /dev/null) becomes its standard
// input; its standard output and error go to errorFd (or -1 for our standard error).
// Returns the process id, or -1.
pid_t startProgram(const std::vector<std::string>& args, int stdinFd, int errorFd = -1);

}  // namespace capture
