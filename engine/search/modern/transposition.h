// The transposition table the modern search's threads share: buckets of
// entries, each written and read lock-free as two words whose check word is
// the key mixed with the data, so that a torn entry reads as a miss. Owns the
// table and its generation.
#pragma once

#include <cstdint>

#include "position/position.h"

enum class Bound : uint8_t { None = 0, Upper = 1, Lower = 2, Exact = 3 };

// What a probe finds.
struct TableHit {
    bool found;
    int32_t score;  // as stored: mate scores counted from the node, not the root
    int32_t depth;
    Bound bound;
    Move move;  // from, to and type; 0 squares when the entry holds none
};

// The smallest and largest sizes, in MB.
constexpr int32_t MinHashMb = 1;
constexpr int32_t MaxHashMb = 65536;

// Allocates a table of at most mb MB (clamped to the range), halving the size
// until the memory can be had; returns the MB obtained (0 when not even the
// smallest table could be had, and then every probe misses). Clears it.
int32_t resizeTable(int32_t mb);

// The size of the table in bytes.
uint64_t tableBytes();

// Empties every entry.
void clearTable();

// A new search: entries of older searches are replaced before this one's.
void newTableSearch();

// The entry of the key, when the table holds one.
TableHit probeTable(uint64_t key);

// Stores a result, replacing in the key's bucket its own entry, else the one
// of the oldest search and the shallowest depth. A store without a move keeps
// the move the entry held for the same key.
void storeTable(uint64_t key, int32_t score, int32_t depth, Bound bound, const Move& move);

// Per mille of the first thousand entries used by the current search.
int32_t tableFullPerMille();

// Prefetches the key's bucket.
void prefetchTable(uint64_t key);
