// For the tests that interrupt the real zentrivo-capture: they start it on work that no
// machine finishes first (the whole piece, 60 fps, red/cyan), wait for evidence that
// the phase they mean to interrupt has been reached (renderers and encoders running,
// a picture stream growing, a frame written), then signal it and check that it was
// the signal that ended it.
#pragma once

#include <string>

#include "tests/support/launched.h"

namespace capture_test {

// How long the capture may take to show its work, and to end once signalled: long,
// since a busy machine slows every step; a capture that takes longer has hung.
constexpr double kAtWorkSeconds = 120.0;

// Starts the capture over the build's data with arguments (as a shell would split
// them), in folder, in a process group of its own.
bool startCapture(testing_support::Launched& capture, const std::string& arguments,
                  const std::string& folder);

// Processes whose command line mentions text (a test's own folder: every renderer and
// encoder of a capture into it names it).
int processesMentioning(const std::string& text);

// Waits until no process mentions text; false when some still do after kAtWorkSeconds.
bool noneLeftMentioning(const std::string& text);

// Picture streams with data in them anywhere under folder (a video's hidden parts
// folder holds one per chunk: an encoder at work).
int picturePartsWithData(const std::string& folder);

// What to say when the wait for the work failed: the capture ended first, or nothing
// showed in time; with what it wrote on standard error.
std::string notAtWork(testing_support::Launched& capture, const std::string& evidence);

// Signals the capture's process group and waits for its end; the exit status (-signal
// when a signal ended it), or 1000 when it did not end in time.
int signalAndWait(testing_support::Launched& capture, int signal);

// What to say when a signalled capture did not end by that signal (status as above).
std::string notEndedBy(testing_support::Launched& capture, int signal, int status);

}  // namespace capture_test
