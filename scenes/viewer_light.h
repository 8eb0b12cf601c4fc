// What the intro and the ring share: light 1 at the viewer and the beat-cycle length.
#pragma once

// Light 1 at the origin of the current modelview (the viewer), then lighting on.
void setViewerLight();

// Length in seconds of a cycle of the given number of beats at 140 per minute.
float beatCycleSeconds(float cycleBeats);
