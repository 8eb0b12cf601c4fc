// The private sound server and its recorder.
#include "tests/e2e/pulse_server.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

#include "tests/support/child_process.h"

namespace e2e {

bool PulseServer::start(std::string& why) {
  char name[] = "/tmp/ztv-pulse-XXXXXX";
  if (mkdtemp(name) == nullptr) {
    why = "no temporary folder";
    return false;
  }
  folder_ = name;
  // -n: none of the machine's own modules; the server's state and runtime files stay
  // in the folder, and no display is given (it would try to start a D-Bus for it).
  const std::vector<std::string> arguments = {
      "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
      "-L", "module-native-protocol-unix socket=" + folder_ + "/native auth-anonymous=1",
      "-L", "module-null-sink sink_name=out"};
  if (!server_.startProgram("pulseaudio", arguments, folder_,
                            {{"HOME", folder_}, {"XDG_RUNTIME_DIR", folder_},
                             {"XDG_CONFIG_HOME", folder_}, {"DISPLAY", ""}})) {
    why = "could not start pulseaudio";
    return false;
  }
  for (int tries = 0; tries < 100; ++tries) {
    if (client("pactl info").find("Default Sink: out") != std::string::npos) return true;
    int status = 0;
    if (server_.waitExit(0.1, status)) {
      why = "pulseaudio ended with " + std::to_string(status) + " (is it installed?)\n" +
            server_.err();
      return false;
    }
  }
  why = "pulseaudio did not answer\n" + server_.err();
  return false;
}

PulseServer::~PulseServer() {
  recorder_.kill();
  server_.kill();
  if (!folder_.empty()) std::filesystem::remove_all(folder_);
}

std::map<std::string, std::string> PulseServer::clientEnvironment() const {
  return {{"PULSE_SERVER", "unix:" + folder_ + "/native"}};
}

std::string PulseServer::client(const std::string& command) const {
  return testing_support::runCommand("PULSE_SERVER=unix:" + folder_ + "/native " + command).out;
}

std::vector<std::string> PulseServer::streams() const {
  std::vector<std::string> lines;
  std::istringstream text(client("pactl list short sink-inputs"));
  std::string line;
  while (std::getline(text, line)) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

bool PulseServer::waitForStreams(size_t count, double seconds) const {
  for (double waited = 0.0; waited < seconds; waited += 0.1) {
    if (streams().size() == count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return streams().size() == count;
}

bool PulseServer::startRecording(std::string& why) {
  const auto environment = clientEnvironment();
  if (!recorder_.startProgram("parec",
                              {"-d", "out.monitor", "--raw", "--format=s16le", "--rate=44100",
                               "--channels=2", "--latency-msec=20"},
                              folder_, environment)) {
    why = "could not start parec";
    return false;
  }
  // On a busy machine the recorder can take seconds to get going: one that began after the
  // program's sound had started held the track's first 19 ms and then went on 310 ms later.
  for (double waited = 0.0; waited < 60.0; waited += 0.05) {
    if (recorder_.out().size() >= 4096) return true;
    int status = 0;
    if (recorder_.waitExit(0.05, status)) {
      why = "parec ended with " + std::to_string(status) + "\n" + recorder_.err();
      return false;
    }
  }
  why = "parec gave nothing in a minute\n" + recorder_.err();
  return false;
}

std::vector<int16_t> PulseServer::recordedSoFar() const {
  const std::string bytes = recorder_.out();
  std::vector<int16_t> frames(bytes.size() / 4 * 2);
  std::memcpy(frames.data(), bytes.data(), frames.size() * sizeof(int16_t));
  return frames;
}

std::vector<int16_t> PulseServer::stopRecording() {
  recorder_.kill();
  return recordedSoFar();
}

}  // namespace e2e
