// Fuzz harness of typed-move matching: the text the console, xboard and UCI
// read as moves. The input is a FEN line, a line break and move text (without
// a line break, the start position and move text). Each word of the move text
// goes through the matcher the console, UCI and xboard share, which may only
// pick the legal move that the word names: its two squares as its first four characters, and for a promotion the
// piece its fifth character names (a queen unless r, b or n in either case).
// Every legal move's own text must find that move. The whole text then goes
// through the UCI position command, which must leave a sound position.
#include <cstring>
#include <string>
#include <vector>

#include "frontend/uci.h"
#include "harness.h"
#include "position/notation.h"

namespace {

int32_t promotionKind(int32_t queenKind, char letter) {
    switch (letter) {
        case 'r':
        case 'R': return queenKind + 1;
        case 'b':
        case 'B': return queenKind + 2;
        case 'n':
        case 'N': return queenKind + 3;
        default: return queenKind;
    }
}

// The matcher's answer for the word must be -1 or a move that the word names.
void checkMatch(const char* matcher, int index, const std::string& word, const MoveList& list, int n,
                const std::string& fen) {
    if (index == -1) return;
    if (index < 0 || index >= n) fail(fen, "%s gives index %d of %d for \"%s\"", matcher, index, n, word.c_str());
    const Move& m = list[index];
    const std::string text = moveText(m);
    if (word.compare(0, 4, text, 0, 4) != 0)
        fail(fen, "%s takes \"%s\" as the move %s", matcher, word.c_str(), text.c_str());
    if (m.type > EnPassant) {
        const int32_t queen = m.type < PromoteBlackQueen ? PromoteWhiteQueen : PromoteBlackQueen;
        const char letter = word.size() > 4 ? word[4] : '\0';
        if (m.type != promotionKind(queen, letter))
            fail(fen, "%s takes \"%s\" as the promotion %s", matcher, word.c_str(), text.c_str());
    }
}

std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size() && words.size() < 64) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\n')) ++i;
        size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
        if (end > i) words.push_back(text.substr(i, end - i));
        i = end;
    }
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setUpEngineTables();
    // The UCI position command reports refused moves on standard output.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size < 8192 ? size : 8192);
    const size_t lineBreak = input.find('\n');
    const std::string fen = lineBreak == std::string::npos ? StartPositionText : input.substr(0, lineBreak);
    const std::string moves = lineBreak == std::string::npos ? input : input.substr(lineBreak + 1);
    // The engine's texts end at a NUL.
    const std::string fenText(fen.c_str());
    const std::string moveText_(moves.c_str());

    Position pos = positionFromText(fenText);
    if (stepsAroundKnownFault(pos)) return 0;
    MoveList list;
    const int n = generateMoves(pos, list);

    for (const std::string& word : wordsOf(moveText_)) {
        checkMatch("matchMove", matchMove(word.c_str(), pos), word, list, n, fenText);
    }

    // Each legal move's text finds it, with the promotion letter in either case.
    for (int i = 0; i < n; ++i) {
        std::string text = moveText(list[i]);
        for (int round = 0; round < (text.size() > 4 ? 2 : 1); ++round) {
            if (round == 1) text[4] = static_cast<char>(text[4] - 'a' + 'A');
            if (matchMove(text.c_str(), pos) != i) fail(fenText, "matchMove does not find %s", text.c_str());
        }
    }

    // The UCI position command with the text as its move list, as the loop
    // hands it over: at most 32767 characters, ending in a line break.
    const bool fromFen = !moveText_.empty() && (moveText_[0] & 1) != 0;
    std::string line =
        fromFen ? "position fen " + fenText + " moves " + moveText_ : "position startpos moves " + moveText_;
    if (line.size() > 32766) line.resize(32766);
    line += '\n';
    Position uci = positionFromText(fenText);
    setUpUciPosition(uci, line.c_str());
    countPieces(uci, fenText, "after the UCI position command");
    if (!undoStackHasRoom() && undoTop > UndoStackSize - UndoSearchReserve)
        fail(fenText, "the UCI position command filled the undo stack to %d", undoTop);
    return 0;
}
