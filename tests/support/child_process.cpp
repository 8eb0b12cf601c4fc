/*
 * Runs a piece of a test, or a shell command, in a child process and hands back its exit status or
 * signal with all it wrote. Every route forks with both output streams sent to temporary files,
 * waits for the end, then reads and deletes them. A plain child inherits the parent's memory as it
 * stands; a fresh one executes the test program again, filtered to the current test, and an
 * environment variable tells that second run to execute the body instead of forking again.
 */
#include "tests/support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testing_support {
namespace {

// Names the test that a fresh child runs the body of.
constexpr const char* kFreshTestVariable = "ZENTRIVO_FRESH_TEST";
// Written by a fresh child where the body begins: what comes before it is the
// program's own start (static construction, the test framework's banner).
constexpr const char* kBodyBegins = "<<< body begins >>>\n";

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Blocks until the child ends, so the files are complete when read. Only one of exitStatus and
// signal is set here.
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

// mkstemp fills in the X's in place, so the names must be writable arrays. It also creates the
// files; the descriptors are closed because redirect() reopens them by name.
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

// "Suite.Name" of the test running now.
std::string currentTestName() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(test->test_suite_name()) + "." + test->name();
}

// What follows the body's marker; all of the text when the body never began.
std::string afterBodyBegins(const std::string& text) {
  const size_t at = text.find(kBodyBegins);
  return at == std::string::npos ? text : text.substr(at + std::string(kBodyBegins).size());
}

// Forks; the child writes to temporary files and runs inChild, which ends it.
ChildResult forkAndCollect(const std::function<void()>& inChild) {
  std::string outPath, errPath;
  makeTempPaths(outPath, errPath);
  // Text still buffered here would be copied into the child and written a second time from there.
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = fork();
  if (pid == 0) {
    redirect(outPath, errPath);
    inChild();
    // Reached only when inChild returns, as after a failed execl or chdir.
    _exit(127);
  }
  return collect(pid, outPath, errPath);
}

}  // namespace

ChildResult runInChild(const std::function<void()>& body) {
  // Ending through std::exit flushes what the body printed, but a failed expectation in the body
  // leaves the status at 0.
  return forkAndCollect([&] {
    body();
    std::exit(0);
  });
}

ChildResult runInFreshProcess(const std::function<void()>& body) {
  const std::string test = currentTestName();
  const char* chosen = std::getenv(kFreshTestVariable);
  // True only in the re-executed child, which has run the test from its top to this call. The exit
  // below means a test's later calls never run there.
  if (chosen != nullptr && test == chosen) {
    std::fputs(kBodyBegins, stdout);
    std::fputs(kBodyBegins, stderr);
    std::fflush(stdout);
    body();
    std::exit(0);
  }
  ChildResult result = forkAndCollect([&] {
    // Set after the fork, so the parent's environment stays unchanged.
    setenv(kFreshTestVariable, test.c_str(), 1);
    const std::string filter = "--gtest_filter=" + test;
    execl("/proc/self/exe", "/proc/self/exe", filter.c_str(), static_cast<char*>(nullptr));
  });
  result.out = afterBodyBegins(result.out);
  result.err = afterBodyBegins(result.err);
  return result;
}

bool inFreshProcess() { return std::getenv(kFreshTestVariable) != nullptr; }

void expectInFreshProcess(const std::function<void()>& body) {
  const ChildResult result = runInFreshProcess([&] {
    body();
    std::fflush(stdout);
    // _Exit skips the exit(0) that would follow and does not promise to flush, hence the flush
    // before it.
    if (::testing::Test::HasFailure()) std::_Exit(1);
  });
  EXPECT_TRUE(result.exitStatus == 0 && result.signal == 0)
      << "in a fresh process (status " << result.exitStatus << ", signal " << result.signal
      << "):\n" << result.out << result.err;
}

ChildResult runCommand(const std::string& command, const std::string& workingDirectory) {
  return forkAndCollect([&] {
    // Changes only the child's folder; on failure the caller sees status 127.
    if (chdir(workingDirectory.c_str()) != 0) return;
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
  });
}

}  // namespace testing_support
