// The input poll a running search makes, which knows the protocols' words, and
// the start of every driver's search with the running loop's hooks. Reads and
// writes frontEnd; requests the stop through the time owner.
#pragma once

#include "position/position.h"
#include "search/searchcontrol.h"

// Looks at the waiting input lines without blocking and acts on at most one of
// them: true when the search must stop (exit, stop, ponderhit and their kin;
// quit or the end of input, which end the program), after requesting the stop.
// Cheap while no line has come in or gone since the last look.
bool pollInput();

// The next poll looks at the waiting lines whatever their version.
void lookAgain();

// Every search of a driver starts here: fresh looks at the input, the running
// loop's hooks, and the search's own preparation of the countdowns and the
// root moves.
void startSearch(Position& pos, RootMoves& root, bool ordered, SearchCountdowns countdowns);

// An analysis runs without a time limit and with a fresh window; returns the
// time control to restore when it ends, so that no later search inherits its
// deadline.
TimeControl prepareAnalysis(Position& pos, RootMoves& root, SearchCountdowns countdowns);

// The end of an analysis: the time control it kept is put back.
void finishAnalysis(const TimeControl& kept);
