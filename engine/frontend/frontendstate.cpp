// The front-end record and its console start values.
#include "frontend/frontendstate.h"

#include "frontend/inputpoll.h"
#include "frontend/reports.h"
#include "platform/stdinput.h"
#include "search/search.h"

namespace {

// The console's front end: only the console's progress report is on. Typed at
// a terminal, every line read during a search is used up by it; from a pipe
// or a file the lines run one after the other, as a shell runs a script.
FrontEndState consoleFrontEnd() {
    const bool script = !standardInputIsTerminal();
    return FrontEndState{0,
                         0,
                         0,
                         0,
                         0,
                         0,
                         1,
                         0,
                         reportConsoleProgress,
                         {script, false, false, false, false, nullptr, nullptr},
                         {-MateValue, MateValue}};
}

}  // namespace

FrontEndState frontEnd = consoleFrontEnd();

void resetFrontEnd() {
    frontEnd = consoleFrontEnd();
    lookAgain();
}
