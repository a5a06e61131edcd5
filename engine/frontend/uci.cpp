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
#include "frontend/modernplay.h"
#include "frontend/options.h"
#include "frontend/reports.h"
#include "frontend/frontendstate.h"
#include "frontend/gamemoves.h"
#include "frontend/inputpoll.h"
#include "frontend/version.h"
#include "platform/clock.h"
#include "position/fen.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "search/search.h"
#include "search/searchcontrol.h"
#include "search/timecontrol.h"

namespace {

Position uciPosition;

constexpr size_t UciLineChars = LongestLineChars;
constexpr size_t UciWordChars = 1024;

// The words of a line, one after the other: runs of characters other than
// blanks, tabs and line breaks.
struct Words {
    const char* at;
    const char* word = nullptr;
    size_t length = 0;

    bool next() {
        while (isBlank(*at)) ++at;
        if (*at == '\0') return false;
        word = at;
        while (*at != '\0' && !isBlank(*at)) ++at;
        length = static_cast<size_t>(at - word);
        return true;
    }

    bool is(const char* text) const { return std::strlen(text) == length && std::strncmp(word, text, length) == 0; }
};

// A number word as the go command writes it: its digits, up to the first other
// character. A number too large for 32 bits gives the largest one, and no
// number (a sign, a word) gives 0, so that no time is ever negative.
int32_t goNumber(const Words& words) { return readDigits(words.word, words.length, 0); }

// A node count may go beyond 32 bits.
int64_t goCount(const Words& words) { return readCount(words.word, words.length, 0); }

bool isGoWord(const Words& words) {
    for (const char* key : {"wtime", "btime", "winc", "binc", "movestogo", "movetime", "depth", "nodes", "mate",
                            "infinite", "ponder", "searchmoves"})
        if (words.is(key)) return true;
    return false;
}

void setStartPosition(Position& pos) { readFen(pos, StartPositionText); }

void logPositionRecord(const Position& pos) {
    char fen[FenBufferSize];
    logBoard(pos);
    writeFen(pos, fen);
    logPrintf("\nfen: %s", fen);
    logPrintf("%d", pos.fiftyCount);
    if (pos.ply > 0) logPrintf(" %d\n", moveNumber(pos));
    logFlush();
}

// Plays the move words that follow on the position, in order. A game longer
// than the undo stack holds is still played in full: the moves already kept
// are dropped from the stack, since a UCI position is never taken back.
void applyMoveList(Position& pos, Words& words) {
    char word[16];
    while (words.next()) {
        const size_t n = std::min(words.length, sizeof word - 1);
        std::memcpy(word, words.word, n);
        word[n] = '\0';
        GameMove played = playProtocolMove(pos, word, false);
        if (played == GameMove::NoRoom) {
            undoTop = 0;
            played = playProtocolMove(pos, word, false);
        }
        if (played == GameMove::NoMatch) std::printf("\nIllegal move: %s\n", word);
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

void printIdentification() {
    std::printf("\nZELK-Zelk Chess Engine");
    std::printf("\nzelk-team@example.org");
    std::printf("\nhave fun!\n");
    std::printf("id name Zelk %s\n", engineVersion);
    std::printf("id author Zelk Team\n");
    printUciOptions();
    std::printf("uciok\n");
    if (!engineOptions.classic) tellTableProblems(nullptr);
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
        if (pollInput()) return;
        waitForLineInput(version);
    }
}

void logGoBlock(const GoParameters& go) {
    logPrintf("{additional infos}\n");
    logPrintf("Timesettings: \n");
    logPrintf("calctime: %d\n", static_cast<int>(timeControl.budget));
    logPrintf("search_time: %d\n", go.movetime);
    logPrintf("search_time 2 (search-start): %d\n", static_cast<int>(timeToDeadline()));
    logPrintf("white time: %d\n", go.wtime);
    logPrintf("black time: %d\n", go.btime);
    logPrintf("white inc time: %d\n", go.winc);
    logPrintf("black inc time: %d\n", go.binc);
    logFlush();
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
    {"ucinewgame",
     [](Position& pos, const char*) { return setStartPosition(pos), engineOptions.clearHash = true, true; }},
    {"isready", [](Position&, const char*) { return std::printf("readyok\n"), true; }},
    // Nothing to do outside a search.
    {"stop", [](Position&, const char*) { return true; }},
    {"ponderhit", [](Position&, const char*) { return true; }},
    {"debug", [](Position&, const char*) { return true; }},
    {"go", [](Position& pos, const char* line) { return searchUciGo(pos, parseGo(line)), true; }},
    {"setoption", [](Position&, const char* line) { return setUciOption(line), true; }},
    {"b_ausgabe", [](Position& pos, const char* line) { return showBoardForDebugging(pos, line), true; }},
    {"stack", [](Position& pos, const char*) { return listUndoStack(pos, "stack"), true; }},
    {"show", [](Position& pos, const char*) { return showLegalMoves(pos), true; }},
    {"position", [](Position& pos, const char* line) { return setUpUciPosition(pos, line), true; }},
};

// Lines the loop answers without the board or the search: words that name no
// command. A search passes over them.
bool namesNoCommand(const char* line, size_t length) {
    char word[64];
    size_t i = 0;
    while (i < length && isBlank(line[i])) ++i;
    size_t n = 0;
    while (i < length && !isBlank(line[i]) && n < sizeof word - 1) word[n++] = line[i++];
    word[n] = '\0';
    return findCommand(UciCommands, word) == nullptr;
}

}  // namespace

ClockWords uciClockWords(const GoParameters& go, int side) {
    ClockWords words;
    words.time = side == 1 ? go.wtime : go.btime;
    words.timeGiven = side == 1 ? go.wtimeGiven : go.btimeGiven;
    words.increment = side == 1 ? go.winc : go.binc;
    words.movesToGo = go.movestogo;
    words.moveTime = go.movetime;
    words.infinite = go.infinite;
    words.ponder = go.ponder;
    return words;
}

int64_t uciTimeBudget(const GoParameters& go, int side) { return classicBudget(uciClockWords(go, side)); }

namespace {

// Keeps the root moves to the ones searchmoves names, in their order; all of
// them when it names none of them.
void keepSearchMoves(RootMoves& root, const GoParameters& go) {
    int kept = 0;
    for (int i = 0; i < root.count; ++i) {
        char text[MoveTextSize];
        moveText(root.list[i], text);
        for (int k = 0; k < go.searchMoveCount; ++k) {
            if (std::strcmp(text, go.searchMoves[k]) != 0) continue;
            root.list[kept++] = root.list[i];
            break;
        }
    }
    if (kept == 0) return;
    root.count = kept;
    searchState.rootMoveLimit = kept;
    for (int i = 0; i < kept; ++i) searchState.rootMovesAllowed[i] = root.list[i];
}

// The iterations a go allows: up to depth, and up to the depth that proves a
// mate in mate moves. The mating move is the 2 mate - 1st ply, and the search
// sees a mate only at a node with depth left, the mated side's: one ply more.
int uciDepthBound(const GoParameters& go) {
    int bound = DefaultDepthLimit;
    if (go.depth > 0) bound = static_cast<int>(std::min<int64_t>(bound, static_cast<int64_t>(go.depth) + 1));
    if (go.mate > 0) bound = static_cast<int>(std::min<int64_t>(bound, 2 * static_cast<int64_t>(go.mate) + 1));
    return bound;
}

// Whether an iteration's score proves that the side to move mates in at most
// moves moves.
bool provesMate(int score, int moves) {
    return moves > 0 && isMateScore(score) && score > 0 && mateFigure(score) <= moves;
}

// With Classic off: the modern search under the time owner's budgets, or the
// book's move. Under go ponder the search waits for ponderhit, from which on it
// runs on the engine's own clock, or for stop; bestmove names the expected
// reply when the line holds one.
void searchUciModern(Position& pos, const GoParameters& go) {
    handOverModernSettings(tellUciUser);
    timeControl.infinite = go.infinite;
    frontEnd.ponderHit = 0;
    Move book{};
    if (!go.ponder && !go.infinite && go.searchMoveCount == 0 && modernBookMove(pos, book, tellUciUser)) {
        printUciBestMove(book, true);
        return;
    }
    const ClockWords words = uciClockWords(go, pos.side);
    const bool goalOnly = !go.timed && (go.depth > 0 || go.nodes > 0 || go.mate > 0);
    armModernBudget(goalOnly ? TimeBudget{UciUnlimitedTime, UciUnlimitedTime} : modernBudget(words), go.ponder);
    timeControl.nodeLimit = go.nodes;
    timeControl.depthLimit = DefaultDepthLimit;
    logGoBlock(go);

    Move chosen[MostSearchMoves];
    ModernLimits limits;
    limits.depth = go.depth > 0 ? go.depth : 0;
    // A mate in n moves shows by the 2 n - 1st ply.
    if (go.mate > 0) limits.depth = std::min(limits.depth > 0 ? limits.depth : ModernMaxPly - 1, 2 * go.mate);
    for (int k = 0; k < go.searchMoveCount; ++k) {
        Move move{};
        if (matchMove(go.searchMoves[k], pos, &move) != -1) chosen[limits.rootMoveCount++] = move;
    }
    limits.rootMoves = limits.rootMoveCount > 0 ? chosen : nullptr;
    lookAgain();
    ModernHooks hooks;
    hooks.stopNow = pollInput;
    hooks.report = printUciModernLine;
    const ModernResult result = modernSearch(pos, limits, hooks);
    if (!result.hasBest) {
        printUciGameEnd(pos);
        if (!stopRequested()) waitForUciStop(go);
        printUciNoMove();
        return;
    }
    printUciModernBestMove(result);
}

}  // namespace

void searchUciGo(Position& pos, const GoParameters& go) {
    if (!engineOptions.classic) return searchUciModern(pos, go);
    timeControl.infinite = go.infinite;
    // A depth, node or mate goal without a clock searches until it is reached.
    const bool goalOnly = !go.timed && (go.depth > 0 || go.nodes > 0 || go.mate > 0);
    armBudget(goalOnly ? UciUnlimitedTime : uciTimeBudget(go, pos.side));
    timeControl.nodeLimit = go.nodes;
    frontEnd.ponderHit = 0;
    logGoBlock(go);

    RootMoves root;
    startSearch(pos, root, true, SearchCountdowns{256, 16384});
    if (go.searchMoveCount > 0) keepSearchMoves(root, go);

    if (root.count == 1) {
        waitForUciStop(go);
        printUciBestMove(root.list[0], true);
        return;
    }
    frontEnd.searchStart = clockMs();
    int low = -FullWindow, high = FullWindow;
    timeControl.depthLimit = uciDepthBound(go);
    iterate(root.count, timeControl.depthLimit, [&](int depth) {
        const int score = aspirationSearch(pos, depth, low, high);
        const int64_t elapsed = clockMs() - frontEnd.searchStart;
        frontEnd.lastIterationScore = score;
        if (searchState.stopRequested == 0) printUciIteration(depth, score, elapsed);
        return !provesMate(score, go.mate);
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
        printUciBestMove(best, false);
        frontEnd.ponderHit = 0;
        return;
    }
    printUciBestMove(best, true);
}

GoParameters parseGo(const char* line) {
    GoParameters go;
    Words words{line};
    words.next();  // go itself
    bool another = words.next();
    while (another) {
        // The value of a word that takes a number, when the next word is one.
        auto number = [&](auto& value) {
            another = words.next();
            if (!another || isGoWord(words)) return;
            if constexpr (sizeof value == sizeof(int64_t))
                value = goCount(words);
            else
                value = goNumber(words);
            another = words.next();
        };
        if (words.is("wtime")) {
            number(go.wtime), go.timed = go.wtimeGiven = true;
        } else if (words.is("btime")) {
            number(go.btime), go.timed = go.btimeGiven = true;
        } else if (words.is("winc")) {
            number(go.winc), go.timed = true;
        } else if (words.is("binc")) {
            number(go.binc), go.timed = true;
        } else if (words.is("movetime")) {
            number(go.movetime), go.timed = true;
        } else if (words.is("movestogo")) {
            number(go.movestogo);
        } else if (words.is("depth")) {
            number(go.depth);
        } else if (words.is("nodes")) {
            number(go.nodes);
        } else if (words.is("mate")) {
            number(go.mate);
        } else if (words.is("infinite") || words.is("ponder")) {
            (words.is("infinite") ? go.infinite : go.ponder) = true;
            another = words.next();
        } else if (words.is("searchmoves")) {
            while ((another = words.next()) && !isGoWord(words)) {
                if (go.searchMoveCount == MostSearchMoves) continue;
                char* move = go.searchMoves[go.searchMoveCount++];
                const size_t n = std::min(words.length, sizeof go.searchMoves[0] - 1);
                std::memcpy(move, words.word, n);
                move[n] = '\0';
            }
        } else {
            another = words.next();
        }
    }
    return go;
}

void setUpUciPosition(Position& pos, const char* line) {
    undoTop = 0;
    Words words{line};
    words.next();  // position itself
    if (!words.next()) return;
    if (words.is("startpos")) {
        setStartPosition(pos);
        if (!words.next() || !words.is("moves")) return;
        applyMoveList(pos, words);
        logPositionRecord(pos);
        return;
    }
    if (!words.is("fen")) return;
    // The FEN's fields up to the move list, one blank between them.
    char fen[FenBufferSize + 64];
    size_t length = 0;
    bool moves = false;
    while (words.next() && !(moves = words.is("moves"))) {
        if (length + words.length + 1 >= sizeof fen) continue;
        if (length > 0) fen[length++] = ' ';
        std::memcpy(fen + length, words.word, words.length);
        length += words.length;
    }
    fen[length] = '\0';
    readFen(pos, fen);
    if (moves) applyMoveList(pos, words);
}

void runUci() {
    resetGame(uciPosition);
    frontEnd.uciProgressOn = 1;
    frontEnd.consoleProgressOn = 0;
    frontEnd.progress = reportUciProgress;
    frontEnd.ponderHit = 0;
    frontEnd.inputRules = SearchInputRules{true, true, true, false, false, nullptr, namesNoCommand};
    printIdentification();
    logPrintf("\n");

    static char line[UciLineChars + 1];
    char word[UciWordChars + 1];
    while (readLine(line, UciLineChars)) {
        if (line[0] == '\n') continue;
        logPrintf(">>> RECEIVED FROM GUI >>> ");
        logPrintf("%s", line);
        // Each record ends its line, also for a line cut at the reader's
        // limit or one that starts with a zero byte.
        const size_t shown = std::strlen(line);
        if (shown == 0 || line[shown - 1] != '\n') logPrintf("\n");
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
