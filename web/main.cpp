// The program of the browser's page: the desktop's run (app/entry.h) with what the page's
// link asks for (web/link.h). The question is the page's own box, its answer the gesture
// that lets sound start; a link that answers it beforehand still asks for one click or key
// before sound. A link to a moment starts the first pass there, with the scenes' state
// replayed as the capture tool does; F1 starts the piece again from its beginning, as on
// the desktop. A still draws its moment once, with no sound, and holds it. When the run
// ends the page offers to play again.
#include <emscripten.h>

#include "app/entry.h"
#include "demo/frame.h"
#include "demo/startup.h"
#include "platform/message_box.h"
#include "platform/web/page.h"
#include "platform/window.h"
#include "services/music_clock.h"
#include "web/link.h"
#include "web/moment.h"

namespace {

web::Link link;
bool firstPass = true;  // the link's moment is the first pass's
bool stillDrawn = false;

// A moment of the live piece: replayed on the manual clock, then the track from there.
void playFromLink() {
  if (firstPass && link.time > 0.0) {
    web::replayTo(link.time);
    services::endManualMusicTime();
    services::playMusicFrom(link.time);
  } else {
    services::playMusic();
  }
  firstPass = false;
}

// A still: start-up on the manual clock at the moment, as the capture makes it (no
// device, no warm-up), its frames replayed, then the one frame drawn and held.
void startStill() {
  services::setManualMusicTime(link.time);
  services::startMusic();
}

void playStill() {
  services::playMusic();
  web::replayTo(link.time);
  stillDrawn = false;
}

bool drawStill() {
  if (!stillDrawn) demo::drawFrame();
  stillDrawn = true;
  return false;
}

app::PassCalls passCalls() {
  app::PassCalls calls = app::demoPassCalls();
  calls.checkTrack = nullptr;  // the page's track comes with the page, from the build's data
  if (link.still) {
    calls.startMusic = startStill;
    calls.initializeDemo = demo::initializeDemo;
    calls.playMusic = playStill;
    calls.drawFrame = drawStill;
  } else {
    calls.playMusic = playFromLink;
  }
  return calls;
}

}  // namespace

// The music clock, for the page's tests and benchmarks.
extern "C" EMSCRIPTEN_KEEPALIVE double zentrivo_music_time() { return services::musicTime(); }

int main() {
  // The page writes data/ into the root of its file system, the working folder: nothing to
  // look for, and a missing file's message is the desktop's first line alone.
  link = web::parseLink(platform::web::linkFragment());
  if (link.answered) {
    platform::web::answerQuestion(link.anaglyph ? platform::kAnswerYes : platform::kAnswerNo,
                                  !link.still);
  }
  if (link.still) platform::web::holdStill();
  const int status = app::runDemoWith(platform::programInstance(), passCalls());
  platform::web::runEnded(status);
  return status;
}
