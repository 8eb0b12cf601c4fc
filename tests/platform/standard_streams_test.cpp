// The demo's standard streams, on Linux: standard output in blocks, and what it holds
// written out before each message on standard error and at exit, so that both streams sent
// to one place (a terminal, a file) keep the order they were written in, every byte of it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "mesh/trace.h"
#include "platform/standard_streams.h"
#include "tests/support/child_process.h"

namespace {
// The trace lines `from` to `to`, as the mesh reader writes them.
std::string traceLines(int from, int to) {
  std::string lines;
  for (int i = from; i < to; ++i) lines += "vertex " + std::to_string(i) + ": 0.500000, 1.000000\n";
  return lines;
}

TEST(StandardStreams, BothStreamsInOnePlaceKeepTheOrderTheyWereWrittenIn) {
  char path[] = "/tmp/ztv-streams-XXXXXX";
  close(mkstemp(path));
  testing_support::runInChild([&path] {
    // Both streams into one file, as into one terminal.
    const int shared = open(path, O_WRONLY | O_APPEND);
    dup2(shared, 1);
    dup2(shared, 2);
    platform::bufferStandardOutput();
    for (int i = 0; i < 2000; ++i) mesh_trace::line(stdout, "vertex %d: %f, %f\n", i, 0.5, 1.0);
    platform::writeMessage(stderr, "Warning: %s\n", "a picture cut short");
    for (int i = 2000; i < 3000; ++i) mesh_trace::line(stdout, "vertex %d: %f, %f\n", i, 0.5, 1.0);
    std::exit(0);  // the rest at exit
  });
  std::ifstream in(path, std::ios::binary);
  const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  unlink(path);
  EXPECT_TRUE(written == traceLines(0, 2000) + "Warning: a picture cut short\n" + traceLines(2000, 3000))
      << "out of order or incomplete: " << written.size() << " bytes";
}
}  // namespace
