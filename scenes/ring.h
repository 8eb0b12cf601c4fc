// Eight rings on their paths along the view axis, lit at the viewer.
#pragma once

class DemoContext;

void drawRing(DemoContext& context, int eye, float cycleBeats);
