// Xvfb, processes, xwininfo parsing, xdotool and ffmpeg for the end-to-end tests.
#include "tests/e2e/x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace e2e {
namespace {

// Runs Xvfb as a child process and works its display through command-line tools, reading their
// printed text as the answer. XSession::start comes first: it learns the display number through a
// pipe, and the queries and key presses pass that number on as DISPLAY. They go through
// runOnDisplay, whose result is empty when nothing was printed, so success is a word found in the
// output. The waiting functions poll against a steady clock, which a change of the system time
// does not disturb.
double secondsNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Shell quoting with single quotes.
std::string quoted(const std::string& text) {
  std::string out = "'";
  // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote and
  // reopens them: it's becomes 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}
}  // namespace

// ---- Xvfb ---------------------------------------------------------------------------------

bool XSession::start(std::string& why, const std::string& screen) {
  int fds[2];
  if (pipe(fds) != 0) {
    why = "pipe failed";
    return false;
  }
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    // The pipe's write end stays open across the exec, so its number is all the server needs to
    // report back.
    const std::string fd = std::to_string(fds[1]);
    // -noreset: with no client left the server would otherwise reset itself, and a
    // program connecting during that reset finds no display.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    // Reached only when the exec failed. _exit skips the exit handlers and stdio buffers copied
    // from the parent, which must not run or be flushed twice.
    _exit(127);
  }
  // Without this the parent would itself hold the pipe open, and a server that died would never
  // show as end of file, only as the full 15 seconds passing.
  close(fds[1]);
  std::string number;
  const double deadline = secondsNow() + 15.0;
  while (secondsNow() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    // The wait is cut into slices of 200 ms so that the deadline is looked at again even when
    // nothing arrives.
    if (poll(&p, 1, 200) <= 0) continue;
    char c;
    // End of file before any digit leaves `number` empty, which is reported below as a failure. A
    // server that writes 99 and a newline gives ":99".
    if (read(fds[0], &c, 1) != 1) break;
    if (c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    why = "Xvfb did not report a display (is the xvfb package installed?)";
    return false;
  }
  display_ = ":" + number;
  return true;
}

XSession::~XSession() {
  // -1 stands for no server, both before start() and after a failed fork; passed to kill it would
  // signal every process we may signal.
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    // Reaps the child, and returns only once the server has ended.
    waitpid(pid_, &status, 0);
  }
}

// ---- queries and input ----------------------------------------------------------------------

std::string runOnDisplay(const XSession& x, const std::string& command) {
  // A shell parses the command, so callers quote free text. The assignment reaches only the first
  // command of a chain; the callers here follow it with nothing but echo.
  const std::string full = "DISPLAY=" + x.display() + " " + command + " 2>/dev/null";
  std::string out;
  FILE* pipe = popen(full.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  pclose(pipe);
  return out;
}

namespace {
// The named windows of an xwininfo listing.
std::vector<XWindow> listedWindows(const XSession& x, const std::string& listing) {
  // Lines like:  0x200007 "Anaglyphic Mode": ("Anaglyphic Mode" "")  400x150+0+0  +200+225
  static const std::regex line(R"re(^\s*(0x[0-9a-fA-F]+) "(.*)": \(.*\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+(-?\d+)\+(-?\d+))re");
  std::vector<XWindow> windows;
  std::istringstream text(runOnDisplay(x, "xwininfo -root " + listing));
  std::string row;
  while (std::getline(text, row)) {
    std::smatch m;
    // Headings and unnamed windows do not match and are passed over.
    if (!std::regex_search(row, m, line)) continue;
    XWindow w;
    w.id = std::stoul(m[1].str(), nullptr, 16);
    w.name = m[2].str();
    w.width = std::stoi(m[3].str());
    w.height = std::stoi(m[4].str());
    // Groups 5 and 6 are the place within the parent; 7 and 8 are the place on the screen, 200 and
    // 225 in the line above.
    w.x = std::stoi(m[7].str());
    w.y = std::stoi(m[8].str());
    windows.push_back(w);
  }
  return windows;
}
}  // namespace

std::vector<XWindow> topWindows(const XSession& x) { return listedWindows(x, "-children"); }

std::vector<XWindow> namedWindows(const XSession& x) { return listedWindows(x, "-tree"); }

bool isViewable(const XSession& x, unsigned long window) {
  return runOnDisplay(x, "xwininfo -id " + std::to_string(window)).find("IsViewable") !=
         std::string::npos;
}

bool waitForWindow(const XSession& x, const std::string& name, double seconds, XWindow& out) {
  const double deadline = secondsNow() + seconds;
  while (secondsNow() < deadline) {
    for (const XWindow& w : namedWindows(x)) {
      // The tests on the listing come first because isViewable starts another process.
      if (w.name == name && w.width > 1 && isViewable(x, w.id)) {
        out = w;
        return true;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

bool pressKey(const XSession& x, unsigned long window, const std::string& key, double holdSeconds) {
  // Held for a while, as a person would.
  const std::string command = "xdotool windowfocus --sync " + std::to_string(window) + " keydown " +
                              quoted(key) + " sleep " + std::to_string(holdSeconds) + " keyup " +
                              quoted(key) + " && echo ok";
  return runOnDisplay(x, command).find("ok") != std::string::npos;
}

bool activateWindow(const XSession& x, unsigned long window) {
  return runOnDisplay(x, "xdotool windowactivate --sync " + std::to_string(window) + " && echo ok")
             .find("ok") != std::string::npos;
}

bool within(double seconds, const std::function<bool()>& condition) {
  const double deadline = secondsNow() + seconds;
  while (secondsNow() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // One last look after the deadline, so the condition is tested even with `seconds` at 0 and a
  // change during the final sleep still counts.
  return condition();
}

bool tapKey(const XSession& x, const std::string& key) {
  return runOnDisplay(x, "xdotool key " + quoted(key) + " && echo ok").find("ok") !=
         std::string::npos;
}

bool screenshot(const XSession& x, const std::string& pngPath, const std::string& size) {
  const std::string command = "ffmpeg -loglevel error -y -f x11grab -video_size " + size + " -i " +
                              x.display() + " -frames:v 1 " + quoted(pngPath) + " && echo ok";
  return runOnDisplay(x, command).find("ok") != std::string::npos;
}

// ---- launched programs ---------------------------------------------------------------------

bool Launched::start(const XSession& x, const std::string& program, const std::string& folder,
                     const std::map<std::string, std::string>& environment,
                     const std::vector<std::string>& arguments) {
  std::map<std::string, std::string> withDisplay = environment;
  withDisplay.emplace("DISPLAY", x.display());  // unless the changes say otherwise
  return startProgram(program, arguments, folder, withDisplay);
}

}  // namespace e2e
