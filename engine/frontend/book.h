// The Polyglot opening book: which file is the book, looking a position up in
// it and picking one of its moves by the book's weights. Reads engineOptions
// and engineSettings.folder; owns the record of the problems already told, so
// that each is told once, and the pick's random numbers.
#pragma once

#include <cstdint>
#include <string>

#include "position/position.h"

// The book of the Debian package gnuchess-book, the last place looked in.
constexpr const char* SystemBookPath = "/usr/share/games/gnuchess/book.bin";

// A book's entries beyond this many for one position are not read: no real
// book holds so many moves for one position.
constexpr int MostBookEntries = 256;

// What a look into the book found.
enum class BookAnswer {
    Move,     // a legal move of the position
    NoEntry,  // the book has no usable move for the position
    NoBook,   // the file cannot be read as a book; problem says why
};

// The book file: BookFile when it is set, else Zelk.bin beside the settings file
// when there is one, else the system's book when there is one; empty when none
// of them exists.
std::string bookPath();

// Looks the position up in the Polyglot book at path and picks one of its moves
// with a chance in proportion to its weight; pick is a random number that
// chooses. A move that is not legal in the position is never chosen. Reads the
// file only where the position's entries lie, so a book of any size costs the
// same few reads.
BookAnswer probeBook(const char* path, const Position& pos, uint32_t pick, Move& move, std::string& problem);

// The engine's book move, when the options ask for one: Classic off, OwnBook on
// and fewer than BookDepth plies of the game played. A book that cannot be used
// is told once through tell, until the book file changes.
bool bookMove(const Position& pos, Move& move, void (*tell)(const std::string&));

// Forgets the problems already told; for tests.
void resetBook();
