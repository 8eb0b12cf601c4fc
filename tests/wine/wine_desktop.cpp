// Xvfb, openbox, a Wine prefix copied from a template made once per build, PulseAudio.
#include "tests/wine/wine_desktop.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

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
    const auto made = testing_support::runCommand(env + " wineboot -i && " + env + " wineserver -w");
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
}  // namespace

std::string windowsProgram() { return ZENTRIVO_WINDOWS_EXE; }

bool haveWindowsProgram(std::string& why) {
  if (access(windowsProgram().c_str(), R_OK) != 0) {
    why = "no " + windowsProgram() + " (scripts/windows builds it)";
    return false;
  }
  if (access((fs::path(windowsProgram()).parent_path() / "data/RKV - Velmora (Ztv Democut).ogg").c_str(), R_OK) != 0) {
    why = "no data/ beside " + windowsProgram();
    return false;
  }
  return true;
}

std::string windowsFolder() { return fs::path(windowsProgram()).parent_path().string(); }

bool answerTheQuestion(const WineDesktop& desktop, e2e::Launched& program, const std::string& key,
                       std::string& why) {
  e2e::XWindow box;
  if (!e2e::waitForWindow(desktop.x(), e2e::kQuestionTitle, 60.0, box)) {
    why = "no question box\n" + program.err();
    return false;
  }
  if (!e2e::pressKey(desktop.x(), box.id, key)) {
    why = "could not answer the question";
    return false;
  }
  return true;
}

bool boxShown(const e2e::Launched& program, const std::string& text) {
  return program.err().find("MSGBOX_OnInit L\"" + text + "\"") != std::string::npos;
}

std::string unixLines(std::string text) {
  std::erase(text, '\r');
  return text;
}

bool WineDesktop::start(std::string& why, const std::string& screen, Sound sound) {
  if (!x_.start(why, screen) || !windowManager_.start(x_, why)) return false;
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
                  {"WINEDEBUG", "-all,+msgbox"},
                  {"MESA_GL_VERSION_OVERRIDE", "1.1"},
                  {"PULSE_SERVER", "unix:" + folder_ + "/no-sound-server"}};
  if (sound == Sound::NullSink) {
    if (!sound_.start(why)) return false;
    for (const auto& [name, value] : sound_.clientEnvironment()) environment_[name] = value;
  }
  return true;
}

bool WineDesktop::launch(e2e::Launched& program, const std::string& exe, const std::string& folder,
                         const std::map<std::string, std::string>& changes) {
  std::map<std::string, std::string> environment = environment_;
  for (const auto& [name, value] : changes) environment[name] = value;
  return program.start(x_, "/usr/bin/wine", folder, environment, {exe});
}

bool WineDesktop::launchFromConsole(e2e::Launched& program, const std::string& exe,
                                    const std::string& folder) {
  std::string windowsPath = "Z:" + fs::absolute(exe).string();  // Wine's Z: is the root
  std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
  return program.start(x_, "/usr/bin/wine", folder, environment_, {"cmd", "/c", windowsPath});
}

WineDesktop::~WineDesktop() {
  if (!prefix_.empty()) {
    // The prefix's own wineserver and every Wine process under it.
    testing_support::runCommand("WINEPREFIX=" + shellQuoted(prefix_) + " wineserver -k");
  }
  if (!folder_.empty()) fs::remove_all(folder_);
}

}  // namespace wine
