// The scenes drawn once out of sight before the piece plays.
//
// A software renderer (Mesa's llvmpipe) compiles code for every new combination of GL
// state the first time it draws with it; the frame that meets a scene's state first then
// takes twice as long or more, and on a cut that frame is the one that brings the new
// scene, late against the music. warmUpScenes draws each later scene that keeps no state
// of its own (and the landscape, whose state it puts back) with an empty scissor box, so
// that no fragment is written, and leaves the GL state, the matrices, the camera and the
// scenes' state as it found them. The tunnel and the exhausts are left out: they draw
// from the one random sequence and build their cells and particles as they go.
#pragma once

namespace demo {

// After start-up, before the music plays; the pass's GL context current.
void warmUpScenes();

}  // namespace demo
