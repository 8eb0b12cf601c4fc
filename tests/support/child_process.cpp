#include "tests/support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testing_support {
namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

ChildResult collect(pid_t pid, const std::string& outPath, const std::string& errPath) {
  ChildResult result;
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) {
    result.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  result.out = slurp(outPath);
  result.err = slurp(errPath);
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return result;
}

void makeTempPaths(std::string& outPath, std::string& errPath) {
  char outName[] = "/tmp/ztv-child-out-XXXXXX";
  char errName[] = "/tmp/ztv-child-err-XXXXXX";
  close(mkstemp(outName));
  close(mkstemp(errName));
  outPath = outName;
  errPath = errName;
}

void redirect(const std::string& outPath, const std::string& errPath) {
  std::freopen(outPath.c_str(), "w", stdout);
  std::freopen(errPath.c_str(), "w", stderr);
}

}  // namespace

ChildResult runInChild(const std::function<void()>& body) {
  std::string outPath, errPath;
  makeTempPaths(outPath, errPath);
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = fork();
  if (pid == 0) {
    redirect(outPath, errPath);
    body();
    std::exit(0);
  }
  return collect(pid, outPath, errPath);
}

ChildResult runCommand(const std::string& command, const std::string& workingDirectory) {
  std::string outPath, errPath;
  makeTempPaths(outPath, errPath);
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = fork();
  if (pid == 0) {
    redirect(outPath, errPath);
    if (chdir(workingDirectory.c_str()) != 0) _exit(127);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return collect(pid, outPath, errPath);
}

}  // namespace testing_support
