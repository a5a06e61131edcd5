// Start-up and the console command loop, with the commands that need no more
// than the position and FEN: quit, setboard, new, fen, clear, tja, ver, help.
#include "frontend/console.h"

#include <cstdio>
#include <cstring>

#include "frontend/commandtable.h"
#include "frontend/consolecommands.h"
#include "frontend/lineinput.h"
#include "frontend/log.h"
#include "frontend/perftcommands.h"
#include "frontend/reports.h"
#include "frontend/frontendstate.h"
#include "frontend/options.h"
#include "frontend/settings.h"
#include "frontend/uci.h"
#include "frontend/version.h"
#include "frontend/xboard.h"
#include "platform/consoleclear.h"
#include "platform/signals.h"
#include "platform/stdinput.h"
#include "position/fen.h"
#include "position/movegen.h"
#include "search/evaluation.h"
#include "search/searchcontrol.h"

namespace {

Position consolePosition;
// One character beyond the limit leaves room for the terminating zero. The word's buffer is as
// large as the line's, because a line may be a single word.
char commandLine[CommandLineChars + 1];
char commandWord[CommandLineChars + 1];

// Each entry brings its own leading line break, and the last one also ends the list with one. An
// entry added at the end has to take over that closing break.
constexpr const char* HelpLines[] = {
    "\nquit: \t\tterminates the program",
    "\nxboard: \tswitches to x-board-mode",
    "\nuci:   \t\tswitches to uci-mode",
    "\ne2e4: \t\tmoves piece",
    "\ne7e8Q: \t\tpromotion move resulting in Queen [Q,R,B,N]",
    "\nst #:  \t\tsets search time per move (1-300s)",
    "\nsd #:  \t\tsets search depth (1-9)",
    "\nundo: \t\ttakes back last move",
    "\nnew:   \t\tresets board to initial state",
    "\nclear: \t\tredraws the console",
    "\ndisp: \t\tshows the board",
    "\ndivide #: \toutputs the numbers of child moves",
    "\ndivide2 #: \toutputs the total numbers of child moves",
    "\nperft #: \tcounts nodes at given depth",
    "\nperft2 #: \tcounts all nodes to given depth",
    "\nsetboard <FEN>: reads a fen-string",
    "\nfen:   \t\toutputs FEN of board position",
    "\ninfo: \t\toutputs data-struct",
    "\nmat:   \t\tgives the material score",
    "\neval:  \t\tevaluates position",
    "\nanalyze:   \tinfinite analysis",
    "\ntestmovegen: \truns a testsuite file (perft for different positions)",
    "\nstack:   \tshows move-stack",
    "\nsort: \t\tgives sorted move-list for Alpha-Beta",
    "\nshow: \t\tgives valid moves for current pos.\n",
};

void setUpNewGame(Position& pos) {
    resetGame(pos);
    readFen(pos, StartPositionText);
}

void printHelp() {
    std::printf("Options in ZELK %s - Zelk Chess Engine", engineVersion);
    for (const char* line : HelpLines) std::fputs(line, stdout);
}

// The text from writeFen is completed here with the last two FEN fields, the fifty-move count and
// the move number.
void printFen(const Position& pos) {
    char fen[FenBufferSize];
    writeFen(pos, fen);
    std::printf("\nfen: %s", fen);
    std::printf("%d", pos.fiftyCount);
    std::printf(" %d\n", moveNumber(pos));
}

// Commands are compared in this order; the first whole-word match runs.
constexpr CommandRow Commands[] = {
    {"quit", [](Position&, const char*) { return false; }},
    // The protocol loops take over for the rest of the run. xboard's first
    // answer would share the prompt's line, so that line is ended first; UCI's
    // identification begins with a line break of its own.
    {"xboard", [](Position&, const char*) { return std::printf("\n"), runXboard(), false; }},
    {"uci", [](Position&, const char*) { return runUci(), false; }},
    {"mat", [](Position& pos, const char*) { return showMaterial(pos), true; }},
    {"setboard",
     [](Position& pos, const char* line) {
         readFen(pos, line);
         undoTop = 0;
         return true;
     }},
    {"divide", [](Position& pos, const char* line) { return divideCommand(pos, line), true; }},
    {"divide2", [](Position& pos, const char* line) { return divide2Command(pos, line), true; }},
    {"perft", [](Position& pos, const char* line) { return perftCommand(pos, line), true; }},
    {"perft2", [](Position& pos, const char* line) { return perft2Command(pos, line), true; }},
    {"clear", [](Position&, const char*) { return clearConsole(), true; }},
    {"st", [](Position&, const char* line) { return setSearchTime(line), true; }},
    {"sd", [](Position&, const char* line) { return setSearchDepth(line), true; }},
    {"testmovegen", [](Position& pos, const char*) { return testMoveGenerator(pos), true; }},
    {"eval", [](Position& pos, const char*) { return showEvaluation(pos), true; }},
    {"values", [](Position&, const char*) { return showPieceValues(), true; }},
    {"analyze", [](Position& pos, const char*) { return searchConsoleAnalysis(pos), true; }},
    {"tja", [](Position&, const char*) { return std::printf(":)\n"), true; }},
    {"ver", [](Position&, const char*) { return std::printf("Version: %s", engineVersion), true; }},
    {"disp", [](Position& pos, const char*) { return displayBoard(pos), true; }},
    {"show", [](Position& pos, const char*) { return showLegalMoves(pos), true; }},
    {"info", [](Position& pos, const char*) { return showPositionInfo(pos), true; }},
    {"stack", [](Position&, const char*) { return showMoveStack(), true; }},
    {"new",
     [](Position& pos, const char*) {
         setUpNewGame(pos);
         undoTop = 0;
         engineOptions.clearHash = true;
         return true;
     }},
    {"fen", [](Position& pos, const char*) { return printFen(pos), true; }},
    {"undo", [](Position& pos, const char*) { return undoMove(pos), true; }},
    {"sort", [](Position& pos, const char*) { return showSortedMoves(pos), true; }},
    {"help", [](Position&, const char*) { return printHelp(), true; }},
};

}  // namespace

// The first word decides: a row of Commands gets the whole line and its result is returned, while
// a word without a row is tried as a move. So e2e4 finds no row and goes to playTypedMove, and a
// mistyped command ends there too. Only a handler that returns false ends the loop.
bool runConsoleLine(const char* line) {
    firstWord(line, commandWord, CommandLineChars);
    // Logged before the test for an empty word, so a blank line leaves its prompt in the log as
    // well.
    logPrintf("\nzelk: %s", commandWord);
    if (commandWord[0] == '\0') return true;
    // The row compares the word, but its handler reads arguments from the untouched line, as
    // setSearchTime does at a fixed offset.
    if (const CommandRow* command = findCommand(Commands, commandWord)) return command->run(consolePosition, line);
    playTypedMove(consolePosition, commandWord);
    return true;
}

// The warnings of the start: a missing settings file and, for the modern
// search, tables it could not use. Typed at a terminal they come at once;
// else they wait for the first command, and a GUI's (xboard, uci) never sees
// them, since xboard shows what comes on either stream as an error.
namespace {

bool settingsMissing = false;
bool warningsDue = false;

void tellStartWarnings() {
    warningsDue = false;
    if (settingsMissing) writeErrorText("warning: couldn't open Zelk.cfg\n");
    for (const std::string& problem : engineSettings.startProblems) writeErrorText((problem + "\n").c_str());
    if (!engineOptions.classic) tellTableProblems("warning: ");
}

}  // namespace

int consoleLoop() {
    for (;;) {
        std::printf("\nzelk: ");
        if (!readLine(commandLine, CommandLineChars)) {
            if (warningsDue) tellStartWarnings();
            return 0;
        }
        if (warningsDue) {
            firstWord(commandLine, commandWord, CommandLineChars);
            if (std::strcmp(commandWord, "xboard") == 0 || std::strcmp(commandWord, "uci") == 0)
                warningsDue = false;
            else
                tellStartWarnings();
        }
        if (!runConsoleLine(commandLine)) return 0;
    }
}

int runEngine() {
    // Every printed character reaches the terminal or pipe at once. Buffering may
    // only be chosen before the first output, so this happens first.
    std::setvbuf(stdout, nullptr, _IONBF, 0);

    resetTimeControl();
    resetFrontEnd();
    resetEngineSettings();
    setUpNewGame(consolePosition);
    buildAlignment();
    clearConsole();
    std::printf("Zelk version: %s - Zelk Chess Engine\n", engineVersion);
    std::printf("Copyright (c) 2026 the Zelk developers\n");
    resetLog();
    resetMaterialValues();
    // The status text's line ends here; a missing file was told on standard
    // error with its own line break.
    resetEngineOptions();
    const bool settingsShown = readSettingsFile();
    takeSettingsIntoOptions();
    settingsMissing = !settingsShown;
    if (!makeDateText()) return 1;
    if (settingsShown) std::printf("\n");
    openLog();
    warningsDue = true;
    if (standardInputIsTerminal()) tellStartWarnings();
    const int exitCode = consoleLoop();
    if (logFile != nullptr) std::fclose(logFile);
    logFile = nullptr;
    return exitCode;
}
