// The xboard front end: the command loop, moves in coordinate notation, the
// engine's moves, analysis and the feature list. Owns the xboard position and
// the force flag; writes nothing to the log itself.
#pragma once

// Runs the xboard loop until quit or the end of input.
void runXboard();
