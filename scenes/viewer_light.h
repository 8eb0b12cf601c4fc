// What the intro and the ring share: a pass lit by light 1 at the viewer, opened and
// closed alike around the scene's own camera and drawing.
#pragma once

namespace scenes {

// Texturing and blending off, the depth test on, the modelview pushed, colour white,
// then light 1 at the origin of the current modelview (the viewer) and lighting on.
void beginViewerLitPass();

// The modelview popped and lighting off; light 1 stays enabled.
void endViewerLitPass();

}  // namespace scenes
