// The xboard front end: the command loop, moves in coordinate notation, the
// engine's moves, analysis and the feature list. Owns the xboard position and
// the force flag; writes nothing to the log itself.
#pragma once

#include "position/position.h"

extern Position xboardPosition;
extern int32_t forceMode;

// Runs the xboard loop until quit or the end of input.
void runXboard();
