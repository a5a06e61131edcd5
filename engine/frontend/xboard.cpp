// The xboard front end: the command loop, moves in coordinate notation, the
// engine's moves, analysis and the feature list.
#include "frontend/xboard.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "frontend/commandtable.h"
#include "frontend/display.h"
#include "frontend/lineinput.h"
#include "frontend/modernplay.h"
#include "frontend/options.h"
#include "frontend/reports.h"
#include "frontend/frontendstate.h"
#include "frontend/gamemoves.h"
#include "frontend/inputpoll.h"
#include "frontend/version.h"
#include "platform/clock.h"
#include "platform/signals.h"
#include "position/fen.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "search/evaluation.h"
#include "search/search.h"
#include "search/searchcontrol.h"
#include "search/timecontrol.h"

namespace {

Position xboardPosition;
int32_t forceMode = 0;
// The progress countdown the loop's first search starts from; later searches go
// on from where the last one left it.
int32_t firstReportCountdown = KeepCountdown;
// Analysis mode, from analyze to exit: the position is analysed whenever the
// loop has no line waiting.
bool analyzing = false;
// Thinking output, from post to nopost: the protocol sends none before post,
// and a GUI that never asked for it may not read it.
bool thinkingShown = false;

// The countdowns of an xboard search, the move's and the analysis' alike.
SearchCountdowns xboardCountdowns() {
    return SearchCountdowns{16384, std::exchange(firstReportCountdown, KeepCountdown)};
}

constexpr size_t XboardLineChars = 199;

// The analysis' own window: a score outside the last one is searched again
// with a bound this far on its other side, and the next window reaches this
// far on each side of the score.
constexpr int32_t AnalysisResearchMargin = 100;
constexpr int32_t AnalysisWindowMargin = 70;

// The name feature, its text joined around the version when compiling.
constexpr auto NameFeature = [] {
    constexpr char head[] = "feature myname=\"Zelk ";
    // The two end marks counted in the sizes make room for the closing quote and
    // the line break; one more for the end mark.
    std::array<char, sizeof head + sizeof engineVersion + 1> text{};
    size_t n = 0;
    for (size_t i = 0; head[i] != '\0'; ++i) text[n++] = head[i];
    for (size_t i = 0; engineVersion[i] != '\0'; ++i) text[n++] = engineVersion[i];
    text[n++] = '"';
    text[n++] = '\n';
    text[n] = '\0';
    return text;
}();

constexpr const char* Features[] = {
    "feature setboard=1\n", NameFeature.data(), "feature san=0\n",  "feature analyze=1\n", "feature usermove=0\n",
    "feature ics=1\n",      "feature done=1\n", "feature ping=1\n", "feature name=0\n",    "feature pause=0\n",
};

// Digits from index start on, as a number; none gives 0, and a number too large
// for 32 bits the largest one.
int32_t digitsAt(const char* line, size_t start, size_t* end = nullptr) {
    return readDigits(line, std::strlen(line), start, INT32_MAX, 0, end);
}

// A product of two numbers that stays within 32 bits.
int32_t saturatedProduct(int32_t a, int32_t b) {
    return static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(a) * b, INT32_MAX));
}

// A sum of two numbers that stays within 32 bits.
int32_t saturatedSum(int32_t a, int32_t b) {
    return static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(a) + b, INT32_MAX));
}

void startNewGame(Position& pos) {
    readFen(pos, StartPositionText);
    // A new position starts a game without moves to take back.
    undoTop = 0;
}

// What a level says, in centiseconds: the base is minutes, or minutes:seconds;
// the increment is seconds with an optional fraction (level 0 0:30 0.5). The
// digits are read from start on, where the base begins.
struct LevelClock {
    int32_t moves;  // moves per session; 0 for the whole game
    int32_t base;
    int32_t increment;
};

LevelClock readLevelClock(const char* line, size_t start) {
    const size_t length = std::strlen(line);
    size_t end = 0;
    int32_t base = saturatedProduct(digitsAt(line, start, &end), 6000);
    if (end < length && line[end] == ':') {
        const int32_t seconds = digitsAt(line, end + 1, &end);
        base = saturatedSum(base, saturatedProduct(seconds, 100));
    }
    int32_t increment = saturatedProduct(digitsAt(line, end + 1, &end), 100);
    if (end < length && line[end] == '.') {
        int32_t scale = 10;
        for (size_t i = end + 1; i < length && scale > 0 && line[i] >= '0' && line[i] <= '9'; ++i, scale /= 10)
            increment = saturatedSum(increment, (line[i] - '0') * scale);
    }
    return LevelClock{0, base, increment};
}

void printLevel(const char* line) {
    LevelClock shown{0, 0, 0};
    if (std::strlen(line) > 6 && line[6] == '0') shown = readLevelClock(line, 8);
    std::printf("\nMoves time: %d", 0);
    std::printf("\nBase time: %d", shown.base);
    std::printf("\nIncrement time: %d\n", shown.increment);
}

// The clock of the game: the last level, and the engine's own clock, which
// the engine keeps itself from the level while the GUI sends no time.
struct GameClock {
    LevelClock level;
    bool levelGiven;
    bool guiSendsTime;    // a time command came since the level
    int64_t ownClockMs;   // the engine's clock as the engine keeps it
    int32_t movesPlayed;  // the engine's moves since the level or new
};

GameClock gameClock{};

void readLevel(const char* line) {
    size_t end = 0;
    const int32_t moves = digitsAt(line, 6, &end);
    gameClock.level = readLevelClock(line, end + 1);
    gameClock.level.moves = moves;
    gameClock.levelGiven = true;
    gameClock.guiSendsTime = false;
    gameClock.ownClockMs = int64_t{gameClock.level.base} * 10;
    gameClock.movesPlayed = 0;
}

// The clock words for the engine's next move on a clock of timeMs.
ClockWords levelClockWords(int64_t timeMs) {
    ClockWords words;
    words.time = timeMs;
    words.timeGiven = true;
    if (!gameClock.levelGiven) return words;
    // A level without a base is an increment for each move: its time.
    if (gameClock.level.base == 0 && timeMs <= 0) words.timeGiven = false;
    words.increment = int64_t{gameClock.level.increment} * 10;
    const int32_t moves = gameClock.level.moves;
    if (moves > 0) words.movesToGo = moves - gameClock.movesPlayed % moves;
    return words;
}

// After the engine's move on its own clock: the time used goes, the increment
// comes, and a finished session brings the base again.
void keepOwnClock(int64_t usedMs) {
    ++gameClock.movesPlayed;
    if (!gameClock.levelGiven || gameClock.guiSendsTime) return;
    gameClock.ownClockMs += int64_t{gameClock.level.increment} * 10 - usedMs;
    const int32_t moves = gameClock.level.moves;
    if (moves > 0 && gameClock.movesPlayed % moves == 0) gameClock.ownClockMs += int64_t{gameClock.level.base} * 10;
    gameClock.ownClockMs = std::max<int64_t>(gameClock.ownClockMs, 0);
}

void reportGameTooLong(const char* word) { std::printf("Error (game too long): %s\n", word); }

void setXboardClock(int32_t centiseconds) {
    gameClock.guiSendsTime = true;
    armBudget(classicBudget(levelClockWords(static_cast<int64_t>(std::max(centiseconds, 0)) * 10)));
    timeControl.perMove = false;
}

void setXboardMoveTime(int32_t seconds) {
    // No budget goes beyond the one that stands for no limit.
    armBudget(std::min(static_cast<int64_t>(std::max(seconds, 0)) * 1000, UnlimitedTime));
    timeControl.perMove = true;
}

// Whether a line waits to be read, or the input has ended.
bool lineWaiting() {
    bool seen = false;
    char none[1];
    const LookOutcome look =
        lookAtWaitingLines([&seen](const char*, size_t, bool) { return seen = true, LineVerdict::Halt; }, none, 0);
    return seen || look.inputEnded;
}

// During an analysis every line but the status request ends it and is carried
// out by the loop, which then analyses the new position.
// Blanks before the status request are skipped, as the loop skips them.
bool handOverToLoop(const char* line, size_t length) {
    size_t i = 0;
    while (i < length && (line[i] == ' ' || line[i] == '\t')) ++i;
    return i < length && line[i] != '.';
}

// With Classic off, the modern search and the book play the engine's moves.
// After its move, with hard, the engine thinks on the opponent's time about the
// reply it expects, until the GUI's next line: what it learns stays in the
// table for the search of the move that follows.
void ponderXboard(Position& pos, const Move& expected);

void searchXboardModern(Position& pos) {
    handOverModernSettings(tellXboardUser);
    Move book{};
    if (modernBookMove(pos, book, tellXboardUser)) {
        if (playEngineMove(pos, book)) printXboardMove(book);
        return;
    }
    // As for the classic search, but a level on the engine's own clock gives the
    // modern search its two budgets.
    if (timeControl.perMove)
        rearmDeadlines();
    else if (gameClock.levelGiven && !gameClock.guiSendsTime)
        armModernBudget(modernBudget(levelClockWords(gameClock.ownClockMs)), false);
    lookAgain();
    ModernHooks hooks;
    hooks.stopNow = pollInput;
    hooks.report = thinkingShown ? printXboardModernLine : nullptr;
    const ModernResult result = modernSearch(pos, ModernLimits{}, hooks);
    if (!result.hasBest) {
        printXboardGameEnd(pos);
        return;
    }
    keepOwnClock(clockMs() - timeControl.start);
    if (!playEngineMove(pos, result.best)) return;
    printXboardMove(result.best);
    if (engineOptions.ponder && result.hasPonder && forceMode == 0) ponderXboard(pos, result.ponder);
}

void searchXboardModernAnalysis(Position& pos) {
    handOverModernSettings(tellXboardUser);
    const TimeControl kept = timeControl;
    armBudget(UnlimitedTime);
    timeControl.infinite = true;
    frontEnd.inputRules.handOver = handOverToLoop;
    lookAgain();
    ModernHooks hooks;
    hooks.stopNow = pollInput;
    hooks.report = printXboardModernLine;
    modernSearch(pos, ModernLimits{}, hooks);
    frontEnd.inputRules.handOver = nullptr;
    timeControl = kept;
}

// Every line the GUI sends ends the pondering and is then carried out by the loop.
bool everyLineEndsPondering(const char*, size_t) { return true; }

void ponderXboard(Position& pos, const Move& expected) {
    if (!undoStackHasRoom() || lineWaiting()) return;
    if (!playEngineMove(pos, expected)) return;
    const TimeControl kept = timeControl;
    armBudget(UnlimitedTime);
    timeControl.infinite = true;
    frontEnd.inputRules.handOver = everyLineEndsPondering;
    lookAgain();
    ModernHooks hooks;
    hooks.stopNow = pollInput;
    // Pondering shows no thinking lines: xboard would take them for the
    // thinking on the move just played.
    modernSearch(pos, ModernLimits{}, hooks);
    frontEnd.inputRules.handOver = nullptr;
    timeControl = kept;
    unmakeMove(pos);
}

void searchXboardMove(Position& pos) {
    if (!engineOptions.classic) return searchXboardModern(pos);
    // After st every move gets its seconds; after time the deadline counts from
    // the moment the clock was given; a level without time plays on the
    // engine's own clock.
    if (timeControl.perMove)
        rearmDeadlines();
    else if (gameClock.levelGiven && !gameClock.guiSendsTime)
        armBudget(classicBudget(levelClockWords(gameClock.ownClockMs)));
    RootMoves root;
    frontEnd.xboardProgressOn = thinkingShown ? 1 : 0;
    startSearch(pos, root, false, xboardCountdowns());
    frontEnd.searchStart = clockMs();
    iterate(root.count, timeControl.depthLimit, [&](int depth) {
        const int score = rootSearch(pos, -FullWindow, FullWindow, depth);
        // A stopped iteration's score and line are unfinished: not shown.
        if (searchState.stopRequested == 0 && thinkingShown)
            printXboardIteration(depth, score, clockMs() - frontEnd.searchStart);
    });
    if (root.count == 0) {
        printXboardGameEnd(pos);
        return;
    }
    // The xboard loop leaves room for the engine's move before it asks for one.
    const Move best = moveToPlay(root);
    keepOwnClock(clockMs() - timeControl.start);
    if (playEngineMove(pos, best)) printXboardMove(best);
}

void searchXboardAnalysis(Position& pos) {
    if (!engineOptions.classic) return searchXboardModernAnalysis(pos);
    RootMoves root;
    // An analysis shows its lines whether or not post came: they are what it is for.
    frontEnd.xboardProgressOn = 1;
    const TimeControl kept = prepareAnalysis(pos, root, xboardCountdowns());
    frontEnd.inputRules.handOver = handOverToLoop;
    frontEnd.searchStart = clockMs();
    iterate(root.count, timeControl.depthLimit, [&](int depth) {
        int score = rootSearch(pos, -FullWindow, FullWindow, depth);
        if (score >= frontEnd.analysisWindow.high)
            score = rootSearch(pos, score - AnalysisResearchMargin, FullWindow, depth);
        if (score <= frontEnd.analysisWindow.low)
            score = rootSearch(pos, -FullWindow, score + AnalysisResearchMargin, depth);
        frontEnd.analysisWindow.low = score - AnalysisWindowMargin;
        frontEnd.analysisWindow.high = score + AnalysisWindowMargin;
        if (searchState.stopRequested != 0) return;
        const int64_t elapsed = clockMs() - frontEnd.searchStart;
        printXboardIteration(depth, score, elapsed);
        if (frontEnd.statusRequested) printXboardStatus(elapsed);
    });
    frontEnd.inputRules.handOver = nullptr;
    finishAnalysis(kept);
}

void playGuiMove(Position& pos, const char* word) {
    // A move the engine could not answer is not taken either.
    switch (playProtocolMove(pos, word, forceMode == 0 && !analyzing)) {
        case GameMove::NoMatch: std::printf("\nIllegal move: %s\n", word); return;
        case GameMove::NoRoom: reportGameTooLong(word); return;
        case GameMove::Played: break;
    }
    if (forceMode == 0 && !analyzing) searchXboardMove(pos);
}

// Takes back the last move of this game, if any.
void takeBack(Position& pos) {
    if (pos.ply > 1 && undoTop > 0) unmakeMove(pos);
}

bool acceptAndIgnore(Position&, const char*) { return true; }

void setMoveTime(const char* line) {
    const int32_t seconds = digitsAt(line, 3);
    std::printf("\ntime_per_move: %d", seconds);
    setXboardMoveTime(seconds);
    std::printf("\nsearch_time: %d\n", static_cast<int>(timeToDeadline()));
}

// sd: the searches go no deeper than its depth; 0 or none lifts the limit.
void setDepthLimit(const char* line) {
    const int32_t depth = digitsAt(line, 3);
    // The time owner keeps it, so that every search of the loop, the analysis
    // too, goes no deeper.
    timeControl.depthLimit = depth > 0 && depth < DefaultDepthLimit ? depth + 1 : DefaultDepthLimit;
}

void searchAndMove(Position& pos) {
    forceMode = 0;
    if (undoStackHasRoom())
        searchXboardMove(pos);
    else
        reportGameTooLong("go");
}

void answerPing(const char* line) {
    // The rest of the line with its line break, or with one of its own when the
    // line was too long to keep its own.
    const char* rest = std::strlen(line) > 5 ? line + 5 : "\n";
    std::printf("pong %s%s", rest, rest[std::strlen(rest) - 1] == '\n' ? "" : "\n");
}

// Commands are compared in this order; the first whole-word match runs. A word
// that names none is a move.
constexpr CommandRow XboardCommands[] = {
    {"quit", [](Position&, const char*) { return false; }},
    {"new",
     [](Position& pos, const char*) {
         startNewGame(pos);
         // A new game starts with the level's full clock.
         gameClock.movesPlayed = 0;
         gameClock.ownClockMs = int64_t{gameClock.level.base} * 10;
         forceMode = 0;
         engineOptions.clearHash = true;
         return true;
     }},
    {"force", [](Position&, const char*) { return forceMode = 1, true; }},
    {"level",
     [](Position&, const char* line) {
         printLevel(line);
         readLevel(line);
         // A clock control replaces a fixed time per move.
         timeControl.perMove = false;
         return true;
     }},
    {"time",
     [](Position&, const char* line) {
         // Under st, the clock report xboard sends before every move does not
         // cut the move's fixed seconds down to a share of the clock.
         if (!timeControl.perMove) setXboardClock(digitsAt(line, 5));
         return true;
     }},
    {"st", [](Position&, const char* line) { return setMoveTime(line), true; }},
    {"draw",
     [](Position& pos, const char*) {
         if (evaluate(pos) <= 20) std::printf("\noffer draw\n");
         return true;
     }},
    {"go", [](Position& pos, const char*) { return searchAndMove(pos), true; }},
    {"undo", [](Position& pos, const char*) { return takeBack(pos), true; }},
    // The GUI takes back a move of each side, and it is the user's turn again.
    {"remove", [](Position& pos, const char*) { return takeBack(pos), takeBack(pos), true; }},
    {"edit", [](Position&, const char*) { return std::printf("\nuse setboard instead\n"), true; }},
    {"bk", [](Position&, const char*) { return std::printf("\nnot yet implemented\n"), true; }},
    {"name", [](Position&, const char*) { return std::printf("\nnot yet implemented\n"), true; }},
    {"ausgabe",
     [](Position& pos, const char*) {
         // The display's last line is ended, so the next answer has its own.
         showBoard(pos);
         std::printf("\n");
         return true;
     }},
    {"analyze", [](Position& pos, const char*) { return analyzing = true, searchXboardAnalysis(pos), true; }},
    {"exit", [](Position&, const char*) { return analyzing = false, true; }},
    {"ping", [](Position&, const char* line) { return answerPing(line), true; }},
    {"protover",
     [](Position&, const char*) {
         // The GUI takes the options before the end of the list.
         for (const char* feature : Features) {
             if (std::strcmp(feature, "feature done=1\n") == 0) printXboardOptionFeatures();
             std::fputs(feature, stdout);
         }
         return true;
     }},
    {"setboard",
     [](Position& pos, const char* line) {
         readFen(pos, line);
         undoTop = 0;
         return true;
     }},
    {"random", acceptAndIgnore},
    {"white", acceptAndIgnore},
    {"black", acceptAndIgnore},
    {"accepted", acceptAndIgnore},
    {"rejected", acceptAndIgnore},
    {"feature", acceptAndIgnore},
    {"otim", acceptAndIgnore},
    {"sd", [](Position&, const char* line) { return setDepthLimit(line), true; }},
    {"post", [](Position&, const char*) { return thinkingShown = true, true; }},
    {"nopost", [](Position&, const char*) { return thinkingShown = false, true; }},
    {"computer", acceptAndIgnore},
    {"hint", acceptAndIgnore},
    {"hard", [](Position&, const char*) { return setXboardPonder(true), true; }},
    {"easy", [](Position&, const char*) { return setXboardPonder(false), true; }},
    {"option", [](Position&, const char* line) { return setXboardOption(line), true; }},
    {"memory", [](Position&, const char* line) { return setXboardMemory(line), true; }},
    {"cores", [](Position&, const char* line) { return setXboardCores(line), true; }},
    {".", acceptAndIgnore},
    {"?", acceptAndIgnore},
    {"result", acceptAndIgnore},
    {"ics", acceptAndIgnore},
};

// Runs one line's command, or plays the move it names; false when the loop ends.
bool runXboardCommand(Position& pos, const char* line, const char* word) {
    if (const CommandRow* command = findCommand(XboardCommands, word)) return command->run(pos, line);
    playGuiMove(pos, word);
    return true;
}

}  // namespace

void runXboard() {
    ignoreInterruptSignal();
    std::memset(&xboardPosition, 0, sizeof xboardPosition);
    resetGame(xboardPosition);
    startNewGame(xboardPosition);
    forceMode = 0;
    frontEnd.consoleProgressOn = 0;
    frontEnd.xboardProgressOn = 1;
    frontEnd.progress = reportXboardProgress;
    frontEnd.statusRequested = 0;
    firstReportCountdown = 65536;
    frontEnd.inputRules = SearchInputRules{true, true, false, true, true, nullptr, nullptr};
    analyzing = false;
    thinkingShown = false;
    timeControl.depthLimit = DefaultDepthLimit;
    gameClock = GameClock{};

    char line[XboardLineChars + 1];
    char word[XboardLineChars + 1];
    // Whether the analysis of the current position has still to run.
    bool analysisDue = false;
    for (;;) {
        if (analyzing && analysisDue && !lineWaiting()) {
            analysisDue = false;
            searchXboardAnalysis(xboardPosition);
        }
        if (!readLine(line, XboardLineChars)) return;
        firstWord(line, word, XboardLineChars);
        // A line with no word leaves the analysis as it stands: it goes on.
        if (word[0] == '\0') {
            analysisDue = analyzing;
            continue;
        }
        // The analyze command has analysed the position already; after any
        // other command the analysis goes on from the new position.
        const bool wasAnalyzing = analyzing;
        if (!runXboardCommand(xboardPosition, line, word)) return;
        analysisDue = analyzing && wasAnalyzing;
    }
}
