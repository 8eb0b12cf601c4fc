// A minimal Debian 12 system to try the release in, so that nothing the build machine has
// installed can stand in for a dependency: made once per build folder (debootstrap, by
// tests/package/debian-root), copied fresh for each test, and entered with
// tests/package/in-root (chroot in a mount namespace of its own). Needs root and, the first
// time, the network; where it cannot be made the tests skip and say why.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace package_testing {

// The release folder scripts/release fills (the build folder's release/).
std::string releaseFolder();

// The one zentrivo_VERSION_amd64.deb there; empty when there is none.
std::string debianPackage();

// tests/package/in-root, the program that runs a command inside a root.
std::string inRootProgram();

// A fresh copy of the cached root, removed again with this object.
class ScratchRoot {
 public:
  ScratchRoot() = default;
  ~ScratchRoot();
  ScratchRoot(const ScratchRoot&) = delete;
  ScratchRoot& operator=(const ScratchRoot&) = delete;

  // Makes the copy (and the cached root first, where it is missing). False with the
  // reason; `cannot` tells that the root cannot be made here (skip) rather than failed.
  bool make(std::string& why, bool& cannot);
  // Its folder, as seen from outside.
  const std::string& path() const { return path_; }

  // The program and arguments that run a shell command line inside, in /root, with a
  // clean environment plus the variables given (for e2e::Launched::startProgram).
  std::vector<std::string> commandLine(const std::string& command,
                                       const std::map<std::string, std::string>& environment = {}) const;
  // Runs a shell command line inside and waits for it.
  testing_support::ChildResult run(const std::string& command,
                                   const std::map<std::string, std::string>& environment = {}) const;
  // The names of the packages installed inside.
  std::set<std::string> packages() const;
  // Installs packages (names or paths of .deb files inside) with apt-get, without what
  // they only recommend: what must come in is what they depend on.
  testing_support::ChildResult install(const std::string& packages) const;

 private:
  // The command line of the host's shell that runs a command inside.
  std::string shellLine(const std::string& command,
                        const std::map<std::string, std::string>& environment) const;

  std::string path_;
};

}  // namespace package_testing
