/*
 * Builds a throwaway copy of a cached Debian root and runs shell commands inside it through a
 * helper script. ScratchRoot::make() has to succeed first: it has the cached root prepared, copies
 * it and records the copy's place in `path_`, which the later calls rely on. Commands, package
 * queries and installs all pass through shellLine(), which quotes the words from commandLine() for
 * the host's shell. The destructor deletes the copy, while the cached root and the package archive
 * stay for other copies to share.
 */
#include "tests/package/debian_root.h"

#include <glob.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>

namespace package_testing {

namespace fs = std::filesystem;
using testing_support::ChildResult;
using testing_support::runCommand;

namespace {

// Must stay above the paths derived from it, since these constants are initialised in order of
// definition.
const std::string kBuild = ZENTRIVO_BUILD_DIR;
const std::string kScripts = std::string(ZENTRIVO_SOURCE_DIR) + "/tests/package";
// The cached root and the downloaded packages every copy of it shares.
const std::string kCachedRoot = kBuild + "/debian-root";
const std::string kArchives = kBuild + "/debian-root-archives";
// Status of tests/package/debian-root when the root cannot be made here.
constexpr int kCannot = 77;

// Makes the text a single literal word for the shell. A quote inside closes the string, adds an
// escaped quote and reopens it: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

std::string inRootProgram() { return kScripts + "/in-root"; }

std::string releaseFolder() { return kBuild + "/release"; }

std::string debianPackage() {
  glob_t found{};
  std::string package;
  // Exactly one match is accepted; with none or several the result stays empty, so a leftover
  // package of another version is not picked by chance.
  if (glob((releaseFolder() + "/zentrivo_*_amd64.deb").c_str(), 0, nullptr, &found) == 0 &&
      found.gl_pathc == 1) {
    package = found.gl_pathv[0];
  }
  globfree(&found);
  return package;
}

bool ScratchRoot::make(std::string& why, bool& cannot) {
  cannot = false;
  const ChildResult made = runCommand(shellQuoted(kScripts + "/debian-root") + " " + shellQuoted(kCachedRoot));
  if (made.exitStatus != 0) {
    // Only this status means the root cannot be made here; any other nonzero status leaves
    // `cannot` false and counts as a failure.
    cannot = made.exitStatus == kCannot;
    why = made.err;
    return false;
  }
  char pattern[] = "/tmp/zentrivo-debian-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    why = "cannot make a folder for the copy";
    return false;
  }
  // Set before copying, so the destructor also removes a half-finished copy. The root subfolder
  // must not exist yet, or cp would put the copy inside it instead of creating it under that name.
  path_ = std::string(pattern) + "/root";
  const ChildResult copied = runCommand("cp -a " + shellQuoted(kCachedRoot) + " " + shellQuoted(path_));
  if (copied.exitStatus != 0) {
    why = "cannot copy the Debian root: " + copied.err;
    return false;
  }
  // The machine's name servers of today, for apt inside.
  std::error_code ignored;
  fs::copy_file("/etc/resolv.conf", path_ + "/etc/resolv.conf", fs::copy_options::overwrite_existing,
                ignored);
  return true;
}

ScratchRoot::~ScratchRoot() {
  if (!path_.empty()) {
    std::error_code ignored;
    // The parent is the folder mkdtemp made, so nothing stays behind in /tmp. The error code keeps
    // a failed removal from throwing out of the destructor.
    fs::remove_all(fs::path(path_).parent_path(), ignored);
  }
}

std::vector<std::string> ScratchRoot::commandLine(
    const std::string& command, const std::map<std::string, std::string>& environment) const {
  // These are the words that follow the in-root program: root, archive folder, NAME=value pairs,
  // then the command after the dashes. They are unquoted, for starting a program without a shell;
  // shellLine() adds the quoting.
  std::vector<std::string> line = {path_, kArchives};
  for (const auto& [name, value] : environment) line.push_back(name + "=" + value);
  line.insert(line.end(), {"--", "/bin/sh", "-c", "cd /root && " + command});
  return line;
}

std::string ScratchRoot::shellLine(const std::string& command,
                                   const std::map<std::string, std::string>& environment) const {
  std::string line = shellQuoted(inRootProgram());
  for (const std::string& part : commandLine(command, environment)) {
    line += ' ';
    line += shellQuoted(part);
  }
  return line;
}

ChildResult ScratchRoot::run(const std::string& command,
                             const std::map<std::string, std::string>& environment) const {
  return runCommand(shellLine(command, environment));
}

std::set<std::string> ScratchRoot::packages() const {
  // The single quotes stop the inner shell from expanding ${Package}, and dpkg-query itself turns
  // the \n into a line break, giving one name per line.
  std::istringstream names(run("dpkg-query -W -f='${Package}\\n'").out);
  std::set<std::string> out;
  for (std::string name; std::getline(names, name);) out.insert(name);
  return out;
}

// `packages` is pasted in unquoted, so several names separated by spaces reach apt-get as separate
// arguments. flock runs on the host and holds the lock until the whole installation ends.
ChildResult ScratchRoot::install(const std::string& packages) const {
  // Roots installing side by side share the package cache, which apt locks without waiting.
  return runCommand("flock " + shellQuoted(kArchives + ".lock") + " " +
                    shellLine("apt-get install -y -q --no-install-recommends " + packages,
                              {{"DEBIAN_FRONTEND", "noninteractive"}}));
}

}  // namespace package_testing
