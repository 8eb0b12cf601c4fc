// Opening scene: the tunnel mesh spinning and sliding under a light at the viewer.
#pragma once

class DemoContext;

void drawIntro(DemoContext& context, int eye, float cycleBeats);
