// The schedule: which scene runs at music time t, with which local time, and the
// closing of the piece (fade, flicker, the last pictures, the quit). Every bound is
// compared in double precision against the frame's 32-bit t.
#pragma once

#include "render/stereo_camera.h"

namespace render {
class DemoContext;
}  // namespace render

namespace demo {

// The spans of music time, each drawn by its scene (or two scenes together).
enum class SceneSpan {
  IntroSlow,         // below 13.752: the intro slides once per 4 beats
  IntroFast,         // to 27.4168: once per beat
  Tunnel,            // to 58.243
  Landscape,         // to 72: landscape and flight, no exhausts
  LandscapeTrails,   // to 113.146: the same with exhausts
  Ring,              // to 140.548
  Greetings,         // to 168
  Finale,            // from 168 on
};

struct ScheduledScene {
  SceneSpan span;
  float localTime;   // t minus the span's start (0 for the scenes that take none)
};

// The first span whose end lies above t.
ScheduledScene scheduleAt(float t);

// Whether a span's frames carry state from the frames before them: the tunnel's
// clock and rings, the landscape's travel and bank, the exhausts' particles. The
// other spans draw each frame from its time alone.
bool carriesState(SceneSpan span);

// The earliest span whose frames a span's frames depend on; from there on every
// frame counts. The exhausts go back to the tunnel: their emitters and particles
// draw from the shared random sequence, which the tunnel's cells draw from every
// frame, and they fly over the landscape's travel and bank.
SceneSpan stateStart(SceneSpan span);

// One eye pass of the scheduled scene(s), with the arguments of its span.
void drawScheduledScene(const ScheduledScene& scene, render::DemoContext& context, render::Eye eye);

// The state one eye pass of the scheduled scene(s) carries on, and nothing else: the
// step each scene of a carrying span takes first when it draws (stepTunnel,
// stepLandscape, stepFlight), with the same arguments. Nothing is drawn and no GL
// call is made.
void stepScheduledScene(const ScheduledScene& scene);

// Brightness of the composed picture: 1 until 182 s, then down to 0 at 186 s and below.
float fadeAt(float t);

// Brightness of the closing pictures: a slight flicker just under the fade.
float flickerAt(float t, float fade);

// The closing picture after 168 s: the group logo, from 175 s the credits; null before.
const char* closingPictureAt(float t);

// The moment past which the piece asks the run to end.
constexpr double kPieceEndSeconds = 186.1;

// True once t lies past 186.1 s: the frame asks the run to end.
bool quitDueAt(float t);

}  // namespace demo
