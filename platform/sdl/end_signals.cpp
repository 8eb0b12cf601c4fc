// SIGINT, SIGTERM and SIGHUP on Linux: noted by the handler, acted on by a thread of their own.
#include "platform/end_signals.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/sdl/internal.h"

namespace platform {
namespace {
volatile sig_atomic_t caught = 0;
int wakeUp[2] = {-1, -1};

// Async-signal-safe: notes the first signal and wakes the watcher.
void onEndSignal(int signal) {
  if (caught == 0) caught = signal;
  const char byte = 1;
  const ssize_t ignored = write(wakeUp[1], &byte, 1);
  (void)ignored;
}

// Ends the child processes of every thread: while a box is open, those are the box's
// (SDL shows it from a process of its own, which takes no signal; zenity on Wayland).
void endChildProcesses() {
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return;
  while (const dirent* task = readdir(tasks)) {
    if (task->d_name[0] == '.') continue;
    const std::string list = std::string("/proc/self/task/") + task->d_name + "/children";
    std::FILE* file = std::fopen(list.c_str(), "r");
    if (file == nullptr) continue;
    for (long pid = 0; std::fscanf(file, "%ld", &pid) == 1;) kill(static_cast<pid_t>(pid), SIGKILL);
    std::fclose(file);
  }
  closedir(tasks);
}

// Waits for the signal, then closes the box on the screen and asks the loop to quit.
void watch() {
  char byte = 0;
  while (read(wakeUp[0], &byte, 1) < 0 && errno == EINTR) {
  }
  if (detail::boxOnScreen().load()) endChildProcesses();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

// The last exit handler: the process ends by the signal that asked it to, so that the
// shell sees the interrupt.
void endBySignal() {
  const int signal = caught;
  if (signal == 0) return;
  std::fflush(nullptr);
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigaction(signal, &plain, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  _exit(128 + signal);
}

// Registered before any process-wide object is built, so that it runs after all of
// them are gone (their destructors write the trace's last lines).
__attribute__((constructor(101))) void endBySignalLast() { std::atexit(endBySignal); }
}  // namespace

void catchEndSignals() {
  if (wakeUp[0] >= 0 || pipe2(wakeUp, O_CLOEXEC) != 0) return;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::thread(watch).detach();
  struct sigaction action {};
  action.sa_handler = onEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

int endSignal() { return caught; }

}  // namespace platform
