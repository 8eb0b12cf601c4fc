// One frame: read the clock once, run the schedule for each eye pass into its
// render target, compose the targets onto the letterbox, fade and close.
#pragma once

void drawFrame();
