// The demo's pictures, one maker per picture, each drawn for how its scene uses
// it. Sprites and overlays are on black, because they are added (black adds
// nothing). Sizes keep rows a whole multiple of 4 bytes; textures are powers of
// two, the two screen pictures 4:3.
#pragma once

#include <string>

#include "tools/datagen/canvas.h"

// ---- sprites and surfaces (sprites.cpp, surfaces.cpp) ----

// "blink.jpg": one bright flash filling a tunnel cell, 128 x 128.
Canvas makeBlink();
// "particle.jpg": a soft round glow, 64 x 64.
Canvas makeParticle();
// "tex.jpg": the tunnel wall, tech panels that tile in both directions, 256 x 256.
Canvas makeTunnelWall();
// "rinkula-colors.jpg": neon colour bands for the rings, 128 x 128.
Canvas makeRingColours();
// "overlay1.jpg": a dark screen overlay (scan lines and a vignette), 256 x 256.
Canvas makeOverlay();

// ---- type (logos.cpp) ----

// A greeting logo filling a cube face, 256 x 256, stored bottom row first (the
// cube's t runs upwards); `style` picks one of six looks.
Canvas makeGreetingLogo(const std::string& name, int style);
// "zentrivo.jpg": the group logo on black, 640 x 480.
Canvas makeGroupLogo();
// "credits.jpg": the credits on black, 640 x 480.
Canvas makeCredits();

// ---- the aircraft (jet_lightmap.cpp) ----

// "lennokki-lightmap.jpg": the jet's baked light and panel lines, laid out for the
// texture coordinates of the jet mesh (jet_layout.h), 256 x 256.
Canvas makeJetLightmap();
