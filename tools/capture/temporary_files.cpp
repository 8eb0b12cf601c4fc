/*
 * Names temporaries, keeps the lists of what must be removed, and cleans up both this run's
 * leftovers and those of dead processes. A path goes on a list through the remember functions and
 * leaves it through commitTemporary, keepMadeFolders or removeTemporaries, all under listLock. The
 * process that first remembers something becomes the owner, and its normal exit runs the removal.
 * Names carry the process number, which is how removeStaleTemporaries later tells whether their
 * maker still runs.
 */
#include "tools/capture/temporary_files.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

namespace capture {

namespace {

std::mutex listLock;
std::vector<std::string> temporaries;
std::vector<std::string> madeFolders;   // innermost last
pid_t owner = 0;   // the process whose exit removes them

void removeAtExit() {
  // A forked child inherits the lists and the exit handler; this test keeps its exit from deleting
  // what the parent still uses.
  if (getpid() == owner) removeTemporaries();
}

// The first call arranges for the lists to be removed at this process's exit.
void ownLists() {
  // Callers hold listLock, which guards owner as well as the lists.
  if (owner != 0) return;
  owner = getpid();
  std::atexit(removeAtExit);
}

}  // namespace

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string temporaryBeside(const std::string& target) {
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  const size_t dot = name.rfind('.');
  // A dot in first place marks a hidden name, not an extension. In process 123, out/film.mp4
  // becomes out/.film.mp4.123.partial.mp4.
  const std::string extension = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
  return folder + "." + name + "." + std::to_string(getpid()) + ".partial" + extension;
}

std::string temporaryFolderBeside(const std::string& target) {
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  return folder + "." + name + "." + std::to_string(getpid()) + ".parts";
}

void rememberTemporary(const std::string& path) {
  std::lock_guard lock(listLock);
  ownLists();
  temporaries.push_back(path);
}

void rememberMadeFolder(const std::string& path) {
  std::lock_guard lock(listLock);
  ownLists();
  madeFolders.push_back(path);
}

void keepMadeFolders() {
  std::lock_guard lock(listLock);
  madeFolders.clear();
}

std::string commitTemporary(const std::string& temporary, const std::string& target) {
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    return "cannot rename " + temporary + " to " + target + ": " + std::strerror(errno);
  }
  std::lock_guard lock(listLock);
  // Taken off only after the rename worked; after a failed one the temporary stays listed, so the
  // removal still reaches it.
  std::erase(temporaries, temporary);
  return "";
}

void removeStaleTemporaries(const std::string& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename();
    if (name.empty() || name[0] != '.') continue;
    // ".NAME.PID.partial..." or ".NAME.PID.parts": the number before the marker.
    size_t marker = name.rfind(".partial");
    if (marker == std::string::npos) marker = name.size() >= 6 && name.ends_with(".parts") ? name.size() - 6 : std::string::npos;
    if (marker == std::string::npos || marker == 0) continue;
    // In .film.mp4.123.partial.mp4 the last dot before the marker leaves 123 as the digits. A dot
    // at 0 would mean there is no NAME part, so such an entry is left alone.
    const size_t dot = name.rfind('.', marker - 1);
    if (dot == std::string::npos || dot == 0 || dot + 1 >= marker) continue;
    const std::string digits = name.substr(dot + 1, marker - dot - 1);
    // At most nine digits keep the number within a 32-bit pid_t and stol from throwing.
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    // Signal 0 only probes. An error other than ESRCH, such as EPERM for another user's process,
    // counts as still running, so the entry stays.
    if (pid <= 0 || pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH) continue;
    std::filesystem::remove_all(entry.path(), error);
  }
}

void removeTemporaries() {
  std::lock_guard lock(listLock);
  for (const std::string& path : temporaries) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  temporaries.clear();
  // Parents were recorded before their children, so going backwards removes inner folders first.
  // The temporaries have to go before this, as one left inside would make rmdir refuse.
  for (auto folder = madeFolders.rbegin(); folder != madeFolders.rend(); ++folder) {
    rmdir(folder->c_str());   // refused, and so kept, when it holds anything
  }
  madeFolders.clear();
}

}  // namespace capture
