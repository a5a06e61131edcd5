// The front-end record and its console start values.
#include "frontend/frontendstate.h"

#include "frontend/inputpoll.h"
#include "frontend/reports.h"
#include "search/search.h"

namespace {

// The console's front end: every line read during a search is used up by it,
// and only the console's progress report is on.
FrontEndState consoleFrontEnd() {
    return FrontEndState{0,
                         0,
                         0,
                         0,
                         0,
                         0,
                         1,
                         reportConsoleProgress,
                         {false, false, false, {nullptr, nullptr}, false, nullptr},
                         {-MateValue, MateValue}};
}

}  // namespace

FrontEndState frontEnd = consoleFrontEnd();

void resetFrontEnd() {
    frontEnd = consoleFrontEnd();
    lookAgain();
}
