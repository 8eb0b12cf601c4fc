// Whether a GL context is current on this thread. The process-wide context is
// constructed before any window exists; its GL work is skipped until one does.
#pragma once

// True when GL calls made now reach a real context.
bool glContextIsCurrent();
