// What the front ends' search drivers share (each driver lives with its front
// end: the UCI move in uci, the xboard move and analysis in xboard, the console
// reply and analysis in consolecommands): the front-end record, the start of a
// search with the running loop's hooks, the engine's own move, and the input
// poll a running search makes, which knows the protocols' words. Owns frontEnd.
#pragma once

#include <cstddef>
#include <cstdint>

#include "position/position.h"
#include "search/searchcontrol.h"

// What a search does with the lines that come in while it runs; each protocol
// loop sets its own when it starts, the console keeps the start values.
struct SearchInputRules {
    // Commands other than the ones a search acts on are left waiting and carried
    // out after it, in order. A GUI that ends a game while the engine thinks
    // sends result, new, a whole game's moves and ping then, and waits for the
    // pong. At the console every line read during a search is used up by it.
    bool leaveCommandsForLoop;
    // isready is answered at once, since GUIs wait for it while the engine thinks.
    bool answerReady;
    // Every line is logged when the search first sees it; for a loop that does
    // not log the lines it reads itself.
    bool logEveryLine;
    // The command words that start a search: a stop request behind one of them
    // belongs to that later search.
    const char* searchStarters[2];
    // xboard: a line "?" ends the search, and the best move so far is played.
    bool moveNowMark;
    // Lines that end the search but stay waiting for the loop, which carries
    // them out (xboard analysis: every line but the status request, so that the
    // analysis follows the board). nullptr: none.
    bool (*handOver)(const char* line, size_t length);
};

// The budget that stands for no time limit, about fourteen days: analysis and
// the console's fixed depth (UCI has its own).
constexpr int64_t UnlimitedTime = 1215752191;

// Looks at the waiting input lines without blocking and acts on at most one of
// them: 1 when the search must stop (exit, stop, ponderhit and their kin; quit
// or the end of input, which end the program), else 0. Cheap while no line has
// come in or gone since the last look.
int pollInput();

// The window of an analysis, kept from one iteration to the next.
struct AnalysisWindow {
    int32_t low;
    int32_t high;
};

// What the front end shares between its command loops, drivers, reports and
// the input poll. Each protocol loop sets its own input rules, progress switch
// and progress report when it starts; the reset gives the console's.
struct FrontEndState {
    int64_t searchStart;         // clock at the start of the iterations (UCI and console)
    int32_t ponderHit;           // set by the poll at ponderhit
    int32_t statusRequested;     // set by the poll at ".", cleared by the status line
    int32_t lastIterationScore;  // the UCI driver's last score, for its progress report
    int32_t uciProgressOn;       // the progress report switches, each 0 or 1
    int32_t xboardProgressOn;
    int32_t consoleProgressOn;
    void (*progress)();  // the running loop's progress report, handed to the search
    SearchInputRules inputRules;
    AnalysisWindow analysisWindow;
};

extern FrontEndState frontEnd;

// The console's state, as at start-up: every line read during a search is used
// up by it, and the console's progress report is on.
void resetFrontEnd();

// The next poll looks at the waiting lines whatever their version.
void lookAgain();

// Every search of a driver starts here: fresh looks at the input, the running
// loop's hooks, and the search's own preparation of the countdowns and the
// root moves.
void startSearch(Position& pos, RootMoves& root, bool ordered, SearchCountdowns countdowns);

// An analysis runs without a time limit and with a fresh window; returns the
// limits to restore when it ends, so that no later search inherits its deadline.
SearchLimits prepareAnalysis(Position& pos, RootMoves& root, SearchCountdowns countdowns);

// What became of a typed or GUI move.
enum class GameMove {
    Played,
    NoMatch,  // names no legal move
    NoRoom,   // the game is too long: the move is not played
};

// Plays a typed or GUI move on the game position: the text matched against the
// legal moves and the move made while the undo stack has room for it. With
// roomForReply, a move that would leave no room for the engine's answer is
// taken back again.
GameMove playGameMove(Position& pos, const char* text, bool roomForReply);

// Plays the engine's own move on the game position when the undo stack has room
// for it, as every move of the game must; false when it has none.
bool playEngineMove(Position& pos, const Move& move);
