/*
 * Runs the capture through a shell and judges its progress from outside, by scanning /proc for
 * command lines and a folder for encoder output. A test starts it, polls the two counts until the
 * work shows, then signals the process group and waits. The status from that wait goes to the
 * function that words the failure. Nothing is shared between calls but the Launched object the
 * test passes in.
 */
#include "tests/capture/capture_at_work.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "tests/capture/capture_program.h"

namespace capture_test {
namespace {

namespace fs = std::filesystem;

// A process's command line, empty once it has ended: a process may end while the
// scan reads it, and the kernel then fails the read (ESRCH), which a stream would
// throw from.
std::string commandLineOf(const std::string& processFolder) {
  const int fd = open((processFolder + "/cmdline").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string line;
  char chunk[4096];
  ssize_t got;
  while ((got = read(fd, chunk, sizeof chunk)) > 0) line.append(chunk, static_cast<size_t>(got));
  close(fd);
  // A failed read drops even the chunks already gathered, so an ending process matches no text.
  return got < 0 ? std::string() : line;
}

}  // namespace

bool startCapture(testing_support::Launched& capture, const std::string& arguments,
                  const std::string& folder) {
  // The exec puts the capture in the shell's place under the same pid, so a signal to that pid
  // reaches the capture itself. Only the program and root are quoted; the shell splits the
  // arguments.
  return capture.startProgram("/bin/sh", {"-c", "exec '" + kProgram + "' --root '" + kBuild + "' " + arguments},
                              folder);
}

int processesMentioning(const std::string& text) {
  int count = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string line = commandLineOf(entry.path().string());
    // The kernel separates arguments with NUL bytes; as spaces, they let text spanning several
    // arguments match.
    for (char& c : line) {
      if (c == '\0') c = ' ';
    }
    if (line.find(text) != std::string::npos && line.find("/bin/sh") == std::string::npos) ++count;
  }
  return count;
}

bool noneLeftMentioning(const std::string& text) {
  // 120 s times 10 gives 1200 tries, 100 ms apart.
  for (int tries = 0; tries < static_cast<int>(kAtWorkSeconds * 10); ++tries) {
    if (processesMentioning(text) == 0) return true;
    usleep(100 * 1000);
  }
  return false;
}

int picturePartsWithData(const std::string& folder) {
  int count = 0;
  std::error_code ec;
  // The capture removes what it made while this looks: every step tolerates it.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename();
    if (name.rfind("part-", 0) != 0 || it->path().extension() != ".h264") continue;
    // A separate error code, because the loop ends on ec and one vanished file must not stop the
    // count.
    std::error_code sized;
    const auto bytes = fs::file_size(it->path(), sized);
    if (!sized && bytes > 0) ++count;
  }
  return count;
}

std::string notAtWork(testing_support::Launched& capture, const std::string& evidence) {
  int status = 0;
  if (capture.waitExit(0.0, status)) {
    return "the capture ended (status " + std::to_string(status) + ") before " + evidence +
           ": give it more work\n" + capture.err();
  }
  return "no sign of " + evidence + " after " + std::to_string(static_cast<int>(kAtWorkSeconds)) +
         " s\n" + capture.err();
}

int signalAndWait(testing_support::Launched& capture, int signal) {
  // 1000 lies outside both exit codes (0 to 255) and negated signals, so it cannot be mistaken for
  // a real end.
  int status = 1000;
  if (!capture.signalGroup(signal) || !capture.waitExit(kAtWorkSeconds, status)) return 1000;
  return status;
}

std::string notEndedBy(testing_support::Launched& capture, int signal, int status) {
  const std::string name = strsignal(signal);
  if (status == 1000) return "still running " + std::to_string(static_cast<int>(kAtWorkSeconds)) +
                             " s after " + name + "\n" + capture.err();
  if (status == 0) return "the capture finished its work before " + name + " arrived\n" + capture.err();
  return "ended with status " + std::to_string(status) + ", not by " + name + "\n" + capture.err();
}

}  // namespace capture_test
