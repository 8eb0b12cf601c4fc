// What the intro and the ring share: light 1 at the viewer.
#pragma once

// Light 1 at the origin of the current modelview (the viewer), then lighting on.
void setViewerLight();
