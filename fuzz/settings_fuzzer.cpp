// Fuzz harness of the settings file reader: the input is written as Zelk.cfg
// into a folder of its own and read as at start-up. Every value must stay in
// the range the rest of the engine relies on, and a position full of pieces
// evaluated and searched with the values read must not overflow.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "frontend/log.h"
#include "frontend/settings.h"
#include "harness.h"
#include "position/makemove.h"
#include "search/search.h"

namespace {

// Crowded positions, so that the piece values add up as far as they can.
constexpr const char* Positions[] = {
    "QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/4K3/8/4k3/qqqqqqqq/qqqqqqqq w - - 0 1",
    "RNBQKBNR/PPPPPPPP/8/8/8/8/pppppppp/rnbqkbnr b - - 0 1",
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "4k3/PPPPPPPP/8/8/8/8/pppppppp/4K3 w - - 0 1",
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setUpEngineTables();
    char folder[] = "/tmp/zelk-settings-fuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr || chdir(folder) != 0) std::abort();
    // The reader reports on standard output.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen("Zelk.cfg", "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);

    resetLog();
    resetMaterialValues();
    resetEngineSettings();
    readSettingsFile();

    const std::string input(reinterpret_cast<const char*>(data), size < 200 ? size : 200);
    if (engineSettings.nullMoveDepth < 0 || engineSettings.nullMoveDepth > 9)
        fail(input, "null-move depth %d", engineSettings.nullMoveDepth);
    if (engineSettings.ownBook != 0 && engineSettings.ownBook != 1) fail(input, "own book %d", engineSettings.ownBook);
    if (engineSettings.bookDepth < 0 || engineSettings.bookDepth > MateValue)
        fail(input, "book depth %d", engineSettings.bookDepth);
    if (engineSettings.hashSize < 0 || engineSettings.hashSize > MateValue)
        fail(input, "hash size %d", engineSettings.hashSize);
    for (Piece p = WhitePawn; p <= WhiteQueen; ++p) {
        if (materialValue[p] < 0 || materialValue[p] > MateValue)
            fail(input, "value %d of piece %d", materialValue[p], p);
        if (materialValue[-p] > 0 || materialValue[-p] < -MateValue)
            fail(input, "value %d of piece %d", materialValue[-p], -p);
    }
    const std::string& logFileName = engineSettings.logFileName;
    if (logFileName.size() > 250) fail(input, "a log file name of %zu characters", logFileName.size());
    if (logFileName.find('\n') != std::string::npos || logFileName.find('\r') != std::string::npos)
        fail(input, "a line break in the log file name");

    // Scores with these values: set up, then every move made and taken back.
    for (const char* text : Positions) {
        Position pos = positionFromText(text);
        MoveList list;
        const int n = generateMoves(pos, list);
        for (int i = 0; i < n; ++i) {
            const int32_t score = pos.score;
            makeMove(pos, list[i]);
            (void)evaluate(pos);
            unmakeMove(pos);
            if (pos.score != score) fail(input, "the score of %s comes back as %d, was %d", text, pos.score, score);
        }
        // A shallow search adds and negates the scores; no poll or report may run.
        searchState.pollCountdown = searchState.reportCountdown = 1 << 30;
        searchState.stopRequested = 0;
        searchPly = 0;
        PvLine line{};
        (void)alphaBeta(-MateValue, MateValue, pos, n > 60 ? 1 : 2, line);
    }
    engineSettings.logging = false;
    return 0;
}
