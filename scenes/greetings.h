// The camera flies through the cube field; each cube carries a greeting logo.
//
// drawGreetings(localTime, context, eye) is one eye pass: the camera moves along -z
// at 2 units per second, each of the fifty cubes (cube_field.h) is drawn textured
// and unlit with logo c mod 6, turning about its own axis at 45 sin(c) degrees per
// second. Leaves texturing on with the last cube's logo bound, blending off and the
// depth test on.
#pragma once

#include "render/stereo_camera.h"

namespace render {
class DemoContext;
}  // namespace render

namespace scenes {

constexpr int kGreetingLogoCount = 6;

// Texture keys of the logos, in the order the cubes take them.
extern const char* const kGreetingLogos[kGreetingLogoCount];

void drawGreetings(float localTime, render::DemoContext& context, render::Eye eye);

}  // namespace scenes
