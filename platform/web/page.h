// What the browser's page offers the program's web entry (web/) beyond the platform
// layer's headers: the link it was opened with, the answer the link gives to the
// question, a still that stays in the page, and the end of the run.
#pragma once

#include <string>

namespace platform::web {

// The page's link after its '#' ("t=105&mono"; empty when there is none).
std::string linkFragment();

// The question is answered beforehand (kAnswerYes or kAnswerNo): the box is not shown,
// but where the browser still needs a gesture before sound may start, the page asks for
// one click or key first ("Play"). `soundFollows` false: no sound follows, no gesture.
void answerQuestion(int answer, bool soundFollows);

// A still: the canvas keeps its one frame, and no fullscreen is asked for.
void holdStill();

// The run has ended with that exit status: the page offers to play again (or keeps the
// message that ended it in view).
void runEnded(int status);

}  // namespace platform::web
