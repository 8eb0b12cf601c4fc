// The trace of mesh loading and array allocations on standard output. The demo always
// writes it. Another program built on the same code (the capture tool) may turn it off,
// and must do so before the process-wide objects are built, since their constructors
// write the first lines: from a constructor of its own that runs ahead of them.
#pragma once

#include <cstdio>

namespace mesh_trace {

// Constant-initialized, so it holds its value before any constructor runs.
inline bool on = true;

// Where trace lines go: standard output, or null while the trace is off.
inline std::FILE* output() { return on ? stdout : nullptr; }

// Writes a trace line (printf format) to `out`, nothing when it is null: formatted whole,
// then handed to the stream in one call. printf hands a stream its characters one by one,
// and Wine's C runtime writes a stream out at each line end it is handed that way: a
// pass's 23,000 lines would be as many system calls, seconds before the first picture.
void line(std::FILE* out, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace mesh_trace
