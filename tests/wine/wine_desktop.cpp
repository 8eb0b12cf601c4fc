// Xvfb, openbox, a Wine prefix copied from a template made once per build, PulseAudio.
#include "tests/wine/wine_desktop.h"

#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <regex>
#include <sstream>

#include "tests/e2e/demo_driver.h"
#include "tests/support/child_process.h"

namespace fs = std::filesystem;

namespace wine {
namespace {
std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Wine starts with the address space laid out without randomization, the same at every start.
// Now and then Wine ended at once, before the program ran ("failed to map the shared user
// data: c0000018"): the place it keeps for that data (0x7ffe0000) was taken. Below 4 GB the
// only thing the kernel places at random is the loader's heap, anywhere in a gigabyte after
// it, and that gigabyte holds the place.
const std::vector<std::string> kWine = {"/usr/bin/setarch", "-R", "/usr/bin/wine"};

// A Wine command with these arguments, for Launched::start.
std::vector<std::string> wineArguments(std::initializer_list<std::string> arguments) {
  std::vector<std::string> all(kWine.begin() + 1, kWine.end());
  all.insert(all.end(), arguments);
  return all;
}

// The prefix every test copies, made once per build folder (about 10 s) under a lock,
// so that tests started side by side make it only once.
bool templatePrefix(const e2e::XSession& x, std::string& path, std::string& why) {
  path = std::string(ZENTRIVO_BUILD_DIR) + "/wine-prefix-template";
  const std::string lockPath = path + ".lock";
  const int lock = open(lockPath.c_str(), O_CREAT | O_RDWR, 0644);
  if (lock < 0 || flock(lock, LOCK_EX) != 0) {
    why = "cannot lock " + lockPath;
    return false;
  }
  bool ok = fs::exists(path + "/system.reg");
  if (!ok) {
    const std::string making = path + ".making";
    fs::remove_all(making);
    const std::string env = "DISPLAY=" + x.display() + " WINEDEBUG=-all WINEPREFIX=" + shellQuoted(making);
    const auto made = testing_support::runCommand(env + " setarch -R wineboot -i && " + env + " wineserver -w");
    ok = made.exitStatus == 0 && fs::exists(making + "/system.reg");
    if (ok) {
      fs::rename(making, path);
    } else {
      why = "wineboot failed: " + made.err;
    }
  }
  flock(lock, LOCK_UN);
  close(lock);
  return ok;
}

// A copy of the template: hard links for its libraries, files of its own for what Wine
// writes (the registry), plus the sound drivers the desktop offers.
bool copyPrefix(const std::string& from, const std::string& to, Sound sound, std::string& why) {
  const auto copied = testing_support::runCommand("cp -al " + shellQuoted(from) + " " + shellQuoted(to));
  if (copied.exitStatus != 0) {
    why = "cannot copy the Wine prefix: " + copied.err;
    return false;
  }
  for (const char* file : {"system.reg", "user.reg", "userdef.reg", ".update-timestamp"}) {
    fs::remove(to + "/" + file);  // a link to the template's file until now
    fs::copy_file(from + "/" + file, to + "/" + file);
  }
  std::ofstream user(to + "/user.reg", std::ios::app);
  user << "\n[Software\\\\Wine\\\\Drivers] 1700000000\n\"Audio\"=\""
       << (sound == Sound::NullSink ? "pulse" : "") << "\"\n";
  return static_cast<bool>(user);
}

// Wine's debug channels for every program: the boxes' texts (+msgbox) and Wine's own
// errors, each line with its time.
constexpr const char* kDebugChannels = "-all,err+all,+timestamp,+msgbox";
}  // namespace

std::string windowsProgram() { return ZENTRIVO_WINDOWS_EXE; }

bool haveWindowsProgram(std::string& why) {
  if (access(windowsProgram().c_str(), R_OK) != 0) {
    why = "no " + windowsProgram() + " (scripts/windows builds it)";
    return false;
  }
  if (access(ZENTRIVO_WINE_EXIT_STATUS, R_OK) != 0) {
    why = "no " ZENTRIVO_WINE_EXIT_STATUS " (the test build makes it with mingw-w64)";
    return false;
  }
  if (access((fs::path(windowsProgram()).parent_path() / "data/RKV - Velmora (Ztv Democut).ogg").c_str(), R_OK) != 0) {
    why = "no data/ beside " + windowsProgram();
    return false;
  }
  return true;
}

std::string windowsFolder() { return fs::path(windowsProgram()).parent_path().string(); }

std::string windowsPath(const std::string& path) {
  std::string out = "Z:" + fs::absolute(path).lexically_normal().string();
  for (char& c : out) c = c == '/' ? '\\' : c;
  return out;
}

bool answerTheQuestion(const WineDesktop& desktop, e2e::Launched& program, const std::string& key,
                       std::string& why) {
  e2e::XWindow box;
  if (!e2e::waitForProgramWindow(desktop.x(), program, e2e::kQuestionTitle, box, why)) {
    why = "no question box: " + why + "\n" + program.err();
    return false;
  }
  if (!e2e::pressKey(desktop.x(), box.id, key)) {
    why = "could not answer the question";
    return false;
  }
  return true;
}

bool waitForErrorBox(const WineDesktop& desktop, e2e::Launched& program, const std::string& text,
                     e2e::XWindow& box, std::string& why) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(e2e::kStepSeconds);
  std::vector<unsigned long> answered;
  while (std::chrono::steady_clock::now() < deadline) {
    e2e::answerModeSwitchBox(desktop.x(), program, answered);
    // Wine writes the box's line before the box shows.
    if (boxShown(program, text)) {
      for (const e2e::XWindow& w : e2e::namedWindows(desktop.x())) {
        if (w.name == "Error" && w.width > 1 && e2e::isViewable(desktop.x(), w.id) &&
            std::find(answered.begin(), answered.end(), w.id) == answered.end()) {
          box = w;
          return true;
        }
      }
    }
    int status = 0;
    if (program.waitExit(0.1, status)) {
      why = "the program ended with status " + std::to_string(status) + " before the box\n" + program.err();
      return false;
    }
  }
  why = "no box \"" + text + "\"\n" + program.err();
  return false;
}

bool boxShown(const e2e::Launched& program, const std::string& text) {
  return program.err().find("MSGBOX_OnInit L\"" + text) != std::string::npos;
}

std::string unixLines(std::string text) {
  std::erase(text, '\r');
  return text;
}

bool WineDesktop::start(std::string& why, const std::string& screen, Sound sound) {
  if (!x_.start(why, screen) || !display_.open(x_)) return false;
  for (const auto& [width, height] : extraModes_) {
    if (!display_.addMode(width, height)) {
      why = "could not add the " + std::to_string(width) + "x" + std::to_string(height) + " mode";
      return false;
    }
  }
  if (!windowManager_.start(x_, why)) return false;
  char name[] = "/tmp/ztv-wine-XXXXXX";
  if (mkdtemp(name) == nullptr) {
    why = "no temporary folder";
    return false;
  }
  folder_ = name;
  std::string from;
  if (!templatePrefix(x_, from, why)) return false;
  prefix_ = folder_ + "/prefix";
  if (!copyPrefix(from, prefix_, sound, why)) return false;
  environment_ = {{"WINEPREFIX", prefix_},
                  {"WINEDEBUG", kDebugChannels},
                  {"MESA_GL_VERSION_OVERRIDE", "1.1"},
                  {"PULSE_SERVER", "unix:" + folder_ + "/no-sound-server"}};
  if (sound == Sound::NullSink) {
    if (!sound_.start(why)) return false;
    for (const auto& [name, value] : sound_.clientEnvironment()) environment_[name] = value;
  }
  return startDesktopProcess(why);
}

bool WineDesktop::startDesktopProcess(std::string& why) {
  // The desktop process of a fresh prefix comes up with the first program that needs it. A
  // helper of our own brings it up and keeps it up, so that the test's program is not the one
  // that starts it: the one failed mode switch seen on an 800x600 screen, on a busy machine,
  // was that of a prefix's first program. (Tried twice: a helper's start, not the test's.)
  for (int attempt = 0; attempt < 2; ++attempt) {
    desktopHelper_.kill();
    if (!desktopHelper_.start(x_, kWine.front(), folder_, environment_,
                              wineArguments({ZENTRIVO_WINE_EXIT_STATUS, "--desktop"}))) {
      why = "cannot start wine";
      return false;
    }
    int status = -1;
    for (int waited = 0; waited < 1200; ++waited) {
      if (desktopHelper_.err().find("exit-status: desktop at ") != std::string::npos) return true;
      if (desktopHelper_.waitExit(0.1, status)) break;
    }
    why = "the prefix's desktop did not come up\n" + desktopHelper_.err();
  }
  return false;
}

bool WineDesktop::launch(e2e::Launched& program, const std::string& exe, const std::string& folder,
                         const std::map<std::string, std::string>& changes,
                         const std::vector<std::string>& arguments) {
  std::map<std::string, std::string> environment = environment_;
  for (const auto& [name, value] : changes) environment[name] = value;
  std::vector<std::string> command = wineArguments({ZENTRIVO_WINE_EXIT_STATUS, windowsPath(exe)});
  command.insert(command.end(), arguments.begin(), arguments.end());
  return program.start(x_, kWine.front(), folder, environment, command);
}

bool WineDesktop::launchFromConsole(e2e::Launched& program, const std::string& exe,
                                    const std::string& folder) {
  return program.start(x_, kWine.front(), folder, environment_, wineArguments({"cmd", "/c", windowsPath(exe)}));
}

bool WineDesktop::launchWine(e2e::Launched& program, const std::vector<std::string>& arguments,
                             const std::string& folder) {
  std::vector<std::string> all(kWine.begin() + 1, kWine.end());
  all.insert(all.end(), arguments.begin(), arguments.end());
  return program.start(x_, kWine.front(), folder, environment_, all);
}

void WineDesktop::addDebugChannels(const std::string& channels) {
  environment_["WINEDEBUG"] += "," + channels;
}

int exitCode(const e2e::Launched& program, int status) {
  static const std::regex report(R"(exit-status: ended with exit code (-?\d+))");
  const std::string err = program.err();
  std::smatch match;
  if (!std::regex_search(err, match, report)) return status;
  return std::stoi(match[1].str());
}

std::vector<double> frameTimes(const std::string& err) {
  // 1234.567:0024:trace:wgl:glxdrv_wglSwapBuffers (0x...)
  std::vector<double> times;
  std::istringstream lines(err);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find(":trace:wgl:glxdrv_wglSwapBuffers") == std::string::npos) continue;
    times.push_back(std::strtod(line.c_str(), nullptr));
  }
  return times;
}

std::string untraced(const std::string& err) {
  std::istringstream lines(err);
  std::string line, kept;
  while (std::getline(lines, line)) {
    if (line.find(":trace:") == std::string::npos) kept += line + "\n";
  }
  return kept;
}

double rawSecondsNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_RAW, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

WineDesktop::~WineDesktop() {
  if (!prefix_.empty()) {
    // The prefix's own wineserver and every Wine process under it.
    testing_support::runCommand("WINEPREFIX=" + shellQuoted(prefix_) + " wineserver -k");
  }
  if (!folder_.empty()) fs::remove_all(folder_);
}

}  // namespace wine
