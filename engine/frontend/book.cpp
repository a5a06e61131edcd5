// The Polyglot opening book.
#include "frontend/book.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include "frontend/options.h"
#include "frontend/settings.h"
#include "platform/files.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/polyglot.h"

namespace {

// An entry: the key, the move, its weight and four bytes of learning data, all
// numbers with their most significant byte first.
constexpr int EntryBytes = 16;

// The entry's last four bytes are not kept, since a pick needs the key, move and weight alone.
struct BookEntry {
    uint64_t key;
    uint16_t move;
    uint16_t weight;
};

BookEntry decodeEntry(const unsigned char* bytes) {
    BookEntry entry{0, 0, 0};
    // Shifting the bytes in from the top gives the same number on a machine of either byte order;
    // bytes 1 and 2 in the weight's place make 1 * 256 + 2 = 258.
    for (int i = 0; i < 8; ++i) entry.key = (entry.key << 8) | bytes[i];
    entry.move = static_cast<uint16_t>((bytes[8] << 8) | bytes[9]);
    entry.weight = static_cast<uint16_t>((bytes[10] << 8) | bytes[11]);
    return entry;
}

// index counts entries, not bytes: entry 3 begins at byte 48. When the read fails, entry keeps its
// former contents.
bool readEntry(FILE* file, int64_t index, BookEntry& entry) {
    unsigned char bytes[EntryBytes];
    if (!readFileAt(file, index * EntryBytes, bytes, sizeof bytes)) return false;
    entry = decodeEntry(bytes);
    return true;
}

bool isRegularFile(const std::string& path) {
    FILE* file = openRegularBinaryFile(path.c_str());
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

// The legal move of the position with the book move's text, if any.
bool legalBookMove(const Position& pos, uint16_t bookMove, Move& move) {
    // Comparing texts spares a second decoder for the book's move format, and the caller receives
    // the generator's own Move.
    char text[MoveTextSize];
    polyglotMoveText(pos, bookMove, text);
    Position copy = pos;
    MoveList list;
    const int n = generateMoves(copy, list);
    for (int i = 0; i < n; ++i) {
        char legal[MoveTextSize];
        if (std::strcmp(moveText(list[i], legal), text) != 0) continue;
        move = list[i];
        return true;
    }
    return false;
}

// What was told last, so that a problem is told once until it changes.
std::string toldProblem;

std::mt19937& pickSource() {
    // Seeded from the clock at the first call; later calls continue the same sequence.
    static std::mt19937 source(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return source;
}

}  // namespace

std::string bookPath() {
    // A set BookFile is returned untested, so a wrong name ends as NoBook in probeBook and does
    // not fall back to another book.
    if (!engineOptions.bookFile.empty()) return engineOptions.bookFile;
    // The folder is joined as it stands, so it has to bring its own trailing separator.
    const std::string besideSettings = engineSettings.folder + "Zelk.bin";
    if (isRegularFile(besideSettings)) return besideSettings;
#ifndef _WIN32
    if (isRegularFile(SystemBookPath)) return SystemBookPath;
#endif
    return std::string();
}

// move is written only with the answer Move, and problem only with NoBook.
BookAnswer probeBook(const char* path, const Position& pos, uint32_t pick, Move& move, std::string& problem) {
    FILE* file = openRegularBinaryFile(path);
    if (file == nullptr) {
        problem = std::string("the book ") + path + " is not a file that can be read";
        return BookAnswer::NoBook;
    }
    const int64_t size = openFileSize(file);
    if (size <= 0 || size % EntryBytes != 0) {
        std::fclose(file);
        problem = std::string("the book ") + path + " is not a Polyglot book: " +
                  (size <= 0 ? "it is empty" : "its size is not a whole number of entries");
        return BookAnswer::NoBook;
    }
    // The first entry of the key: the entries are sorted by their keys.
    const uint64_t key = polyglotKey(pos);
    // Entries before low have smaller keys, those from high on have the key or a greater one. With
    // keys 5, 7, 7, 9 and 7 sought, high drops to 2, then 1, then low rises to 1, the first 7.
    int64_t low = 0, high = size / EntryBytes;
    BookEntry entry{0, 0, 0};
    while (low < high) {
        const int64_t middle = low + (high - low) / 2;
        if (!readEntry(file, middle, entry)) break;
        if (entry.key < key)
            low = middle + 1;
        else
            high = middle;
    }
    Move moves[MostBookEntries];
    uint32_t weights[MostBookEntries];
    int count = 0;
    uint64_t total = 0;
    // The count is tested first, so moves[count] stays inside the array; the end of the file ends
    // the run through a failed read.
    for (int64_t i = low; count < MostBookEntries && readEntry(file, i, entry) && entry.key == key; ++i) {
        // A skipped entry leaves count alone, so its slot is used again.
        if (entry.weight == 0 || !legalBookMove(pos, entry.move, moves[count])) continue;
        weights[count] = entry.weight;
        total += entry.weight;
        ++count;
    }
    std::fclose(file);
    // Kept weights are at least 1, so past this line total is not zero and the remainder below is
    // defined.
    if (count == 0) return BookAnswer::NoEntry;
    // With weights 3 and 1, pick 7 leaves 7 % 4 = 3; that is not below 3, so 3 is subtracted and 0
    // picks the second move.
    uint64_t chosen = pick % total;
    for (int i = 0; i < count; ++i) {
        if (chosen < weights[i]) {
            move = moves[i];
            return BookAnswer::Move;
        }
        chosen -= weights[i];
    }
    move = moves[count - 1];
    return BookAnswer::Move;
}

bool bookMove(const Position& pos, Move& move, void (*tell)(const std::string&)) {
    if (engineOptions.classic || !engineOptions.ownBook) return false;
    // The game's plies so far: the start position has the ply count 1.
    if (pos.ply - 1 >= engineOptions.bookDepth) return false;
    // The path is worked out again at each call, so a book added or replaced during the run is
    // noticed.
    const std::string path = bookPath();
    std::string problem;
    BookAnswer answer = BookAnswer::NoBook;
    if (path.empty())
        problem = std::string("no opening book: neither BookFile, nor Zelk.bin beside Zelk.cfg, nor ") +
                  SystemBookPath + " is there";
    else
        answer = probeBook(path.c_str(), pos, pickSource()(), move, problem);
    if (answer == BookAnswer::NoBook) {
        if (problem != toldProblem) tell(problem + "; the engine plays without it");
        toldProblem = problem;
        return false;
    }
    // A usable book clears the record even without an entry for the position, so the same problem
    // is told anew if it returns.
    toldProblem.clear();
    return answer == BookAnswer::Move;
}

void resetBook() { toldProblem.clear(); }
