// The scene spans and the closing curves.
#include "demo/schedule.h"

#include <cmath>

#include "render/demo_context.h"
#include "scenes/finale.h"
#include "scenes/flight.h"
#include "scenes/greetings.h"
#include "scenes/intro.h"
#include "scenes/landscape.h"
#include "scenes/ring.h"
#include "scenes/tunnel.h"
#include "services/music_clock.h"

namespace demo {

namespace {
constexpr double kFastIntroStart = 13.752;
constexpr double kTunnelStart = 27.4168;
constexpr double kLandscapeStart = 58.243;
constexpr double kTrailsStart = 72.0;
constexpr double kRingStart = 113.146;
constexpr double kGreetingsStart = 140.548;
constexpr double kFinaleStart = 168.0;

// The landscape's rows per unit of distance, and its opening field of view.
constexpr float kLandscapeSpeed = 1.25f;
constexpr bool kLandscapeWidensFov = true;

// t minus a span's start, formed in double and stored as float.
float since(float t, double start) { return static_cast<float>(static_cast<double>(t) - start); }
}  // namespace

// A short chain of comparisons, each span including its start.
ScheduledScene scheduleAt(float t) {
  const double time = t;
  if (time < kFastIntroStart) return {SceneSpan::IntroSlow, 0.0f};
  if (time < kTunnelStart) return {SceneSpan::IntroFast, 0.0f};
  if (time < kLandscapeStart) return {SceneSpan::Tunnel, since(t, kTunnelStart)};
  if (time < kTrailsStart) return {SceneSpan::Landscape, since(t, kLandscapeStart)};
  if (time < kRingStart) return {SceneSpan::LandscapeTrails, since(t, kTrailsStart)};
  if (time < kGreetingsStart) return {SceneSpan::Ring, 0.0f};
  if (time < kFinaleStart) return {SceneSpan::Greetings, since(t, kGreetingsStart)};
  return {SceneSpan::Finale, 0.0f};
}

// The spans whose drawing keeps state between frames (tunnel.cpp, landscape.cpp, flight.cpp).
bool carriesState(SceneSpan span) {
  return span == SceneSpan::Tunnel || span == SceneSpan::Landscape ||
         span == SceneSpan::LandscapeTrails;
}

SceneSpan stateStart(SceneSpan span) {
  return span == SceneSpan::LandscapeTrails ? SceneSpan::Tunnel : span;
}

// The landscape returns its bank angle, which the aircraft above it takes.
void drawScheduledScene(const ScheduledScene& scene, render::DemoContext& context,
                        render::Eye eye) {
  switch (scene.span) {
    case SceneSpan::IntroSlow:
      scenes::drawIntro(context, eye, 4.0f);
      break;
    case SceneSpan::IntroFast:
      scenes::drawIntro(context, eye, 1.0f);
      break;
    case SceneSpan::Tunnel:
      scenes::drawTunnel(scene.localTime, eye);
      break;
    case SceneSpan::Landscape:
    case SceneSpan::LandscapeTrails: {
      const bool trails = scene.span == SceneSpan::LandscapeTrails;
      const float bank = scenes::drawLandscape(context.textureId("heightmap"), scene.localTime,
                                               context, eye, kLandscapeSpeed, kLandscapeWidensFov);
      scenes::drawFlight(context.textureId("konetex"), bank, context, eye, trails);
      break;
    }
    case SceneSpan::Ring:
      scenes::drawRing(context, eye, 1.0f);
      break;
    case SceneSpan::Greetings:
      scenes::drawGreetings(scene.localTime, context, eye);
      break;
    case SceneSpan::Finale:
      scenes::drawFinale(context, eye);
      break;
  }
}

// The spans that carry state step it as their scenes' drawing does first.
void stepScheduledScene(const ScheduledScene& scene) {
  switch (scene.span) {
    case SceneSpan::Tunnel:
      scenes::stepTunnel(scene.localTime);
      break;
    case SceneSpan::Landscape:
    case SceneSpan::LandscapeTrails:
      scenes::stepLandscape(scene.localTime, kLandscapeSpeed);
      scenes::stepFlight(static_cast<float>(services::musicTime()),
                         scene.span == SceneSpan::LandscapeTrails);
      break;
    default:
      break;
  }
}

// Linear from 1 at 182 s to 0 at 186 s; negative afterwards (black).
float fadeAt(float t) {
  if (static_cast<double>(t) > 182.0) return static_cast<float>((186.0 - t) * 0.25);
  return 1.0f;
}

// Between fade - 0.2 and fade.
float flickerAt(float t, float fade) {
  const double time = t;
  return static_cast<float>(0.1 * std::sin(10.0 * time + 4.0 * std::sin(time)) - 0.1 + fade);
}

// Strictly after 168 s; the credits from 175 s on.
const char* closingPictureAt(float t) {
  const double time = t;
  if (time <= kFinaleStart) return nullptr;
  return time < 175.0 ? "ztv" : "credits";
}

// Strictly after 186.1 s.
bool quitDueAt(float t) { return static_cast<double>(t) > kPieceEndSeconds; }

}  // namespace demo
