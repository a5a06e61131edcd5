// Playing with the modern search: the options handed over, the book, the lines.
#include "frontend/modernplay.h"

#include <cstdio>

#include "frontend/book.h"
#include "frontend/display.h"
#include "frontend/log.h"
#include "frontend/options.h"
#include "frontend/reports.h"
#include "frontend/settings.h"
#include "position/scoretables.h"
#include "search/modern/moderneval.h"

namespace {

// The hash size last asked of the search, so that an unchanged size keeps the
// table and what it has learnt; 0 before the first search.
int32_t askedHashMb = 0;

// Each move followed by a blank, as the classic search's lines have them.
void printLineMoves(const ModernLine& line) {
    // Stops at ModernMaxPly even when pvLength claims more, so the index into pv stays below that
    // bound.
    for (int32_t i = 0; i < line.pvLength && i < ModernMaxPly; ++i) {
        printMove(line.pv[i]);
        std::printf(" ");
    }
}

// The %llu format needs exactly unsigned long long, while uint64_t is plain unsigned long on some
// platforms.
unsigned long long asUnsignedCount(uint64_t n) { return static_cast<unsigned long long>(n); }

}  // namespace

void tellUciUser(const std::string& text) { std::printf("info string %s\n", text.c_str()); }
void tellXboardUser(const std::string& text) { std::printf("# %s\n", text.c_str()); }
void tellConsoleUser(const std::string& text) { std::printf("\n%s\n", text.c_str()); }

void handOverModernSettings(TellUser tell) {
    if (engineOptions.modernChanged) {
        if (engineOptions.hashMb != askedHashMb) {
            // The size asked for is kept, not the one obtained: if 4096 was asked and 1024 came
            // back, a later hand-over still asking 4096 neither sets the table again nor repeats
            // the message.
            askedHashMb = engineOptions.hashMb;
            const int32_t obtained = setModernHash(engineOptions.hashMb);
            if (obtained < engineOptions.hashMb)
                tell("Hash " + std::to_string(engineOptions.hashMb) + " MB could not be had: the table has " +
                     std::to_string(obtained) + " MB");
            // A fresh table is empty already.
            engineOptions.clearHash = false;
        }
        setModernThreads(engineOptions.threads);
        setModernMultiPv(engineOptions.multiPv);
        setModernNullMove(engineOptions.nullMove);
        for (int i = 0; i < FieldTableCount; ++i) {
            int32_t table[BoardSize];
            effectiveFieldTable(i, table);
            setModernTable(i, table);
        }
        // Relies on the white pieces being numbered in a row from pawn to queen and on a black
        // piece being the negative of its white kind. Black values are stored negative, so one of
        // -300 is handed over as 300.
        for (Piece kind = WhitePawn; kind <= WhiteQueen; ++kind) {
            setModernPieceValue(kind, 1, materialValue[kind]);
            setModernPieceValue(kind, -1, -materialValue[-kind]);
        }
        engineOptions.modernChanged = false;
    }
    // Stands outside the block above so that a clear asked for on its own works when no option has
    // changed; after a new hash size the mark is already down and nothing is cleared twice.
    if (engineOptions.clearHash) {
        clearModernHash();
        engineOptions.clearHash = false;
    }
}

bool modernBookMove(const Position& pos, Move& move, TellUser tell) { return bookMove(pos, move, tell); }

int32_t modernEvaluation(const Position& pos) {
    // This takes down the change marks too, so the next search hands over only what changes after
    // this call.
    handOverModernSettings(tellConsoleUser);
    return modernEvaluate(pos, readEvalTerms(pos));
}

void printUciModernLine(const ModernLine& line) {
    std::printf("info depth %d seldepth %d multipv %d score ", line.depth, line.seldepth, line.multipv);
    if (line.mate != 0)
        std::printf("mate %d", line.mate);
    else
        std::printf("cp %d", line.score);
    // A line finished within the first millisecond reports 0 instead of dividing by zero; 50000
    // nodes in 200 ms give 250000.
    const long long nps = line.timeMs > 0 ? static_cast<long long>(line.nodes * 1000 / line.timeMs) : 0;
    std::printf(" nodes %llu nps %lld hashfull %d time %lld pv ", asUnsignedCount(line.nodes), nps, line.hashfull,
                static_cast<long long>(line.timeMs));
    printLineMoves(line);
    std::printf("\n");
}

void printXboardModernLine(const ModernLine& line) {
    int32_t score = line.score;
    // The mate count carries its own sign and is added either way: 3 gives XboardMateScore + 3,
    // and -3 gives -XboardMateScore - 3.
    if (line.mate != 0) score = line.mate > 0 ? XboardMateScore + line.mate : -XboardMateScore + line.mate;
    // Whole centiseconds, rounded down: 1239 ms prints as 123.
    std::printf("%d %d %lld %llu ", line.depth, score, static_cast<long long>(line.timeMs / 10),
                asUnsignedCount(line.nodes));
    printLineMoves(line);
    std::printf("\n");
}

void printConsoleModernLine(const ModernLine& line) {
    std::printf("%3d %11llu ", line.depth, asUnsignedCount(line.nodes));
    // The sign is printed apart from the count, so -3 reads -M3; other scores are shown in
    // hundredths, 135 as 1.35.
    if (line.mate != 0)
        std::printf("   %sM%d", line.mate > 0 ? "+" : "-", line.mate > 0 ? line.mate : -line.mate);
    else
        std::printf("%6.2f", line.score / 100.0);
    std::printf("%6.2f ", static_cast<double>(line.timeMs) / 1000.0);
    printLineMoves(line);
    std::printf("\n");
}

void printUciModernBestMove(const ModernResult& result) {
    std::printf("bestmove ");
    printMove(result.best);
    // The log repeats piece by piece what goes to standard output, so a change to one needs the
    // same change in the other.
    logPrintf("<<< SENT TO GUI <<< ");
    logPrintf("bestmove ");
    logMove(result.best);
    if (result.hasPonder) {
        std::printf(" ponder ");
        printMove(result.ponder);
        logPrintf(" ponder ");
        logMove(result.ponder);
    }
    std::printf("\n");
    logPrintf("\n");
    logFlush();
}
