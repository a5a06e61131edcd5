// The UCI front end: identification, the command loop a GUI drives, position
// set-up and go.
#include "frontend/uci.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "frontend/commandtable.h"
#include "frontend/display.h"
#include "frontend/lineinput.h"
#include "frontend/log.h"
#include "frontend/reports.h"
#include "frontend/searchdrivers.h"
#include "frontend/version.h"
#include "platform/clock.h"
#include "position/fen.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "search/search.h"
#include "search/searchcontrol.h"

namespace {

Position uciPosition;

constexpr size_t UciLineChars = 4111;
constexpr size_t UciWordChars = 1024;
constexpr int GoScanEnd = 64;

// A number as the go command writes it: the digits from start on, up to the
// first other character. A number too large for 32 bits gives the largest one,
// and no number (a sign, a word) gives 0, so that no time is ever negative.
int32_t goNumber(const char* line, size_t length, size_t start) {
    return readDigits(line, length, start);
}

void setStartPosition(Position& pos) {
    readFen(pos, StartPositionText);
}

void logPositionRecord(const Position& pos) {
    char fen[FenBufferSize];
    logBoard(pos);
    writeFen(pos, fen);
    logPrintf("\nfen: %s", fen);
    logPrintf("%d", pos.fiftyCount);
    if (pos.ply > 0) logPrintf(" %d\n", moveNumber(pos));
    logFlush();
}

// Plays the moves of a position line from index start on; a word is applied
// when a blank or line break ends it.
void applyMoveList(Position& pos, const char* line, size_t length, size_t start) {
    char word[16];
    size_t wordLength = 0;
    for (size_t i = start; i < length && i < UciLineChars; ++i) {
        if (line[i] != ' ' && line[i] != '\n') {
            if (wordLength < sizeof word - 1) word[wordLength++] = line[i];
            continue;
        }
        word[wordLength] = '\0';
        wordLength = 0;
        switch (playGameMove(pos, word, false)) {
            case GameMove::NoMatch: std::printf("\nIllegal move: %s\n", word); break;
            case GameMove::NoRoom:
                std::printf("info string game too long, move %s and the rest ignored\n", word);
                return;
            case GameMove::Played: break;
        }
    }
}

void listUndoStack(const Position& pos, const char* word) {
    // One more entry than the game's moves, as far as the stack reaches.
    const int last = pos.ply < UndoStackSize - 1 ? pos.ply : UndoStackSize - 1;
    auto listEntries = [&](auto write) {
        for (int k = 0; k <= last; ++k) {
            const Move& e = undoStack[k];
            write("\nvon: %d nach: %d", e.from, e.to);
            write(" [%d", k + 1);
            write(" %s-", squareName(e.from));
            write("%s]", squareName(e.to));
            write("\nzug_nr: %d", pos.ply);
        }
    };
    std::printf("fuer Debug-Zwecke\n");
    listEntries([](const char* format, auto... args) { std::printf(format, args...); });
    // The listing's last line ends like every other answer, so that the next
    // one (readyok, bestmove) starts a line of its own.
    std::printf("\n");
    logPrintf("%s", word);
    listEntries([](const char* format, auto... args) { logPrintf(format, args...); });
    logFlush();
}

// The options the engine offers a GUI. None of them changes the play yet: a
// setoption is answered by showing what it said.
struct UciOption {
    const char* name;
    const char* type;
    const char* defaultValue;
};

constexpr UciOption UciOptions[] = {
    {"useInternalOpeningBook", "check", "false"},
    {"ponder", "check", "false"},
};

void printIdentification() {
    std::printf("\nZELK-Zelk Chess Engine");
    std::printf("\nzelk-team@example.org");
    std::printf("\nhave fun!\n");
    std::printf("id name Zelk %s\n", engineVersion);
    std::printf("id author Zelk Team\n");
    for (const UciOption& option : UciOptions)
        std::printf("option name %s type %s default %s\n", option.name, option.type, option.defaultValue);
    std::printf("uciok\n");
}

// UCI: under go infinite and go ponder the best move is reported only once the
// GUI has said stop or ponderhit, even when the search has ended by itself
// (one legal move, a mate found, the depth bound reached). quit and the end of
// input end the wait too. isready is still answered while it lasts.
void waitForUciStop(const GoParameters& go) {
    if (!go.infinite && !go.ponder) return;
    // A stop request that already ended the search.
    if (searchState.stopRequested == 1) return;
    lookAgain();
    for (;;) {
        const uint64_t version = lineInputVersion();
        if (pollInput() == 1) return;
        waitForLineInput(version);
    }
}

void logGoBlock(const GoParameters& go) {
    logPrintf("{additional infos}\n");
    logPrintf("Timesettings: \n");
    logPrintf("calctime: %d\n", static_cast<int>(searchLimits.timeBudget));
    logPrintf("search_time: %d\n", go.movetime);
    logPrintf("search_time 2 (search-start): %d\n", static_cast<int>(searchLimits.deadline - clockMs()));
    logPrintf("white time: %d\n", go.wtime);
    logPrintf("black time: %d\n", go.btime);
    logPrintf("white inc time: %d\n", go.winc);
    logPrintf("black inc time: %d\n", go.binc);
    logFlush();
}

// The engine's move on the UCI position, which follows the game on its own.
void keepUciMove(Position& pos, const Move& move) {
    if (!playEngineMove(pos, move)) std::printf("info string game too long, the move is not played on the position\n");
}

// Under go infinite the move is only reported.
void playUciMove(Position& pos, const Move& move) {
    if (!searchLimits.infinite) keepUciMove(pos, move);
}

void echoSetOption(const char* line) {
    // At most 255 characters of what follows the word and its blank, and
    // the line break that a longer text loses.
    const char* text = std::strlen(line) > 10 ? line + 10 : "";
    std::printf("\n%.255s", text);
    const size_t shown = std::min<size_t>(std::strlen(text), 255);
    if (shown > 0 && text[shown - 1] != '\n') std::printf("\n");
}

void showBoardForDebugging(const Position& pos, const char* line) {
    std::printf("fuer Debug-Zwecke\n");
    logPrintf("\n[GUI-COMMAND] ");
    logPrintf("%s\n", line);
    logBoard(pos);
    logFlush();
    // The display's last line is ended, so the next answer has its own.
    showBoard(pos);
    std::printf("\n");
}

void showLegalMoves(Position& pos) {
    MoveList list;
    const int n = generateMoves(pos, list);
    std::printf("\n%d legal moves:\n", n);
    printMoveList(pos, list, n);
}

// A word that names no command: a move text is not played here, anything else
// is refused.
void answerOtherWord(const Position& pos, const char* word) {
    if (matchMove(word, pos) == -1)
        std::printf("\nIllegal move: %s\n", word);
    else
        std::printf("\not yet implemented\n");
}

// Commands are compared in this order; the first whole-word match runs.
constexpr CommandRow UciCommands[] = {
    {"quit", [](Position&, const char*) { return false; }},
    {"new", [](Position& pos, const char*) { return setStartPosition(pos), true; }},
    {"ucinewgame", [](Position& pos, const char*) { return setStartPosition(pos), true; }},
    {"isready", [](Position&, const char*) { return std::printf("readyok\n"), true; }},
    // Nothing to do outside a search.
    {"stop", [](Position&, const char*) { return true; }},
    {"ponderhit", [](Position&, const char*) { return true; }},
    {"debug", [](Position&, const char*) { return true; }},
    {"go", [](Position& pos, const char* line) { return searchUciGo(pos, parseGo(line)), true; }},
    {"setoption", [](Position&, const char* line) { return echoSetOption(line), true; }},
    {"b_ausgabe", [](Position& pos, const char* line) { return showBoardForDebugging(pos, line), true; }},
    {"stack", [](Position& pos, const char*) { return listUndoStack(pos, "stack"), true; }},
    {"show", [](Position& pos, const char*) { return showLegalMoves(pos), true; }},
    {"position", [](Position& pos, const char* line) { return setUpUciPosition(pos, line), true; }},
};

}  // namespace

int64_t uciTimeBudget(const GoParameters& go, int side) {
    // No budget goes beyond the one that stands for no limit.
    if (go.infinite || go.ponder) return UciUnlimitedTime;
    if (go.movetime != 0) return std::min<int64_t>(go.movetime, UciUnlimitedTime);
    const int64_t time = side == 1 ? go.wtime : go.btime;
    const int64_t inc = side == 1 ? go.winc : go.binc;
    if (inc <= 0) return time / 50;
    if (time <= 0) return std::min(inc, UciUnlimitedTime);
    // The increment comes only after the move, so a move may never take the
    // clock's whole time: half of it stays. Together with the search stopping
    // short of its deadline, that covers the time between the GUI's clock and
    // ours, and a clock that has run low climbs back by half the increment a
    // move until the share above no longer reaches the half.
    return std::min(time / 40 + inc, time / 2);
}

void searchUciGo(Position& pos, const GoParameters& go) {
    searchLimits.infinite = go.infinite;
    searchLimits.timeBudget = uciTimeBudget(go, pos.side);
    frontEnd.ponderHit = 0;
    searchLimits.deadline = clockMs() + searchLimits.timeBudget;
    logGoBlock(go);

    RootMoves root;
    startSearch(pos, root, true, SearchCountdowns{256, 16384});

    if (root.count == 1) {
        waitForUciStop(go);
        playUciMove(pos, root.list[0]);
        printUciBestMove(root.list[0], true);
        return;
    }
    frontEnd.searchStart = clockMs();
    int low = -FullWindow, high = FullWindow;
    iterate(root.count, DefaultDepthLimit, [&](int depth) {
        const int score = aspirationSearch(pos, depth, low, high);
        const int64_t elapsed = clockMs() - frontEnd.searchStart;
        frontEnd.lastIterationScore = score;
        if (searchState.stopRequested == 0) printUciIteration(depth, score, elapsed);
    });
    if (root.count == 0) {
        // No move to play: the game is over. The GUI still gets an answer.
        printUciGameEnd(pos);
        waitForUciStop(go);
        printUciNoMove();
        return;
    }
    waitForUciStop(go);
    const Move best = moveToPlay(root);
    if (frontEnd.ponderHit == 1) {
        keepUciMove(pos, best);
        printUciBestMove(best, false);
        frontEnd.ponderHit = 0;
        return;
    }
    playUciMove(pos, best);
    printUciBestMove(best, true);
}

GoParameters parseGo(const char* line) {
    GoParameters go;
    const size_t length = std::strlen(line);
    go.infinite = length > 4 && line[3] == 'i' && line[4] == 'n';
    for (size_t i = 0; i < GoScanEnd && i + 1 < length; ++i) {
        const char a = line[i], b = line[i + 1];
        if (a == 'm' && b == 'o') go.movetime = goNumber(line, length, i + 9);
        if (a == 'w' && b == 't') go.wtime = goNumber(line, length, i + 6);
        if (a == 'w' && b == 'i') go.winc = goNumber(line, length, i + 5);
        if (a == 'b' && b == 't') go.btime = goNumber(line, length, i + 6);
        if (a == 'b' && b == 'i') go.binc = goNumber(line, length, i + 5);
    }
    go.ponder = std::strstr(line, "ponder") != nullptr;
    return go;
}

void setUpUciPosition(Position& pos, const char* line) {
    undoTop = 0;
    const size_t length = std::strlen(line);
    auto at = [&](size_t i) { return i < length ? line[i] : '\0'; };
    if (at(9) == 'f') {
        char fen[188];
        std::strncpy(fen, length > 13 ? line + 13 : "", sizeof fen - 1);
        fen[sizeof fen - 1] = '\0';
        readFen(pos, fen);
        const char* moves = std::strchr(line, 'm');
        if (moves == nullptr) return;
        applyMoveList(pos, line, length, static_cast<size_t>(moves - line) + 6);
        return;
    }
    if (at(9) == 's') setStartPosition(pos);
    if (at(18) != 'm') return;
    setStartPosition(pos);
    applyMoveList(pos, line, length, 24);
    logPositionRecord(pos);
}

void runUci() {
    resetGame(uciPosition);
    frontEnd.uciProgressOn = 1;
    frontEnd.consoleProgressOn = 0;
    frontEnd.progress = reportUciProgress;
    frontEnd.ponderHit = 0;
    frontEnd.inputRules = SearchInputRules{true, true, false, {"go", nullptr}, false, nullptr};
    printIdentification();
    logPrintf("\n");

    static char line[UciLineChars + 1];
    char word[UciWordChars + 1];
    while (readLine(line, UciLineChars)) {
        if (line[0] == '\n') continue;
        logPrintf(">>> RECEIVED FROM GUI >>> ");
        logPrintf("%s", line);
        logFlush();
        firstWord(line, word, UciWordChars);
        if (word[0] == '\0') continue;

        if (const CommandRow* command = findCommand(UciCommands, word)) {
            if (!command->run(uciPosition, line)) return;
        } else {
            answerOtherWord(uciPosition, word);
        }
    }
}
