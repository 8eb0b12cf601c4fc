// A private PulseAudio server for a test (Debian's pulseaudio): its socket in a fresh
// temporary folder, one null sink "out" as the default, anonymous clients; started and
// stopped by the test. Programs reach it through clientEnvironment(); what reaches the
// sink can be recorded from its monitor.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/x_session.h"

namespace e2e {

class PulseServer {
 public:
  PulseServer() = default;
  ~PulseServer();
  PulseServer(const PulseServer&) = delete;
  PulseServer& operator=(const PulseServer&) = delete;

  // Starts the server and waits until it answers; false with the reason.
  bool start(std::string& why);
  // What a client's environment needs to play to this server (and no other).
  std::map<std::string, std::string> clientEnvironment() const;
  // The streams playing to the server now, one line each ("pactl list short sink-inputs").
  std::vector<std::string> streams() const;
  // Waits up to `seconds` until `count` streams play; true when they do.
  bool waitForStreams(size_t count, double seconds) const;

  // Starts recording the sink's monitor: 16-bit stereo at 44100 Hz. Returns once the recorder
  // has begun to deliver (the sink's silence), so that a program started after it is heard
  // from its first sound.
  bool startRecording(std::string& why);
  // What the recording holds so far, as stopRecording gives it.
  std::vector<int16_t> recordedSoFar() const;
  // Ends the recording; its frames, interleaved left and right.
  std::vector<int16_t> stopRecording();

 private:
  // Runs a pulseaudio-utils command against this server; its standard output.
  std::string client(const std::string& command) const;

  std::string folder_;
  Launched server_;
  Launched recorder_;
};

}  // namespace e2e
