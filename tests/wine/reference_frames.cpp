// zentrivo-capture --mono --at ... --png into the test's scratch folder, read back.
#include "tests/wine/reference_frames.h"

#include <cstdio>
#include <string>

#include "tests/music/decoded_track.h"
#include "tests/support/child_process.h"

namespace wine {

// When a picture cannot be read, out is already resized and partly filled, so its contents count
// only after true.
bool referenceFrames(const std::vector<double>& times, std::vector<e2e::Picture>& out) {
  const std::string folder = music_testing::scratchFolder() + "/reference";
  std::string command = "SDL_VIDEODRIVER=offscreen '" + std::string(ZENTRIVO_BUILD_DIR) +
                        "/zentrivo-capture' --mono";
  for (double t : times) command += " --at " + std::to_string(t);
  command += " --png '" + folder + "' >/dev/null";
  if (testing_support::runCommand(command, ZENTRIVO_BUILD_DIR).exitStatus != 0) return false;
  out.resize(times.size());
  for (size_t i = 0; i < times.size(); ++i) {
    char name[32];
    // The number is the position in times, not the time itself: for {4.0, 32.0} the frame at 32 s
    // is read from /frame-000001.png into out[1], which relies on the --at options keeping that
    // order.
    std::snprintf(name, sizeof name, "/frame-%06zu.png", i);
    if (!e2e::readPicture(folder + name, out[i])) return false;
  }
  return true;
}

}  // namespace wine
