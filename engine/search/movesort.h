// The move ordering's sort: the halving-gap Shell sort of a list's ordering
// scores, made on sort keys, and where it puts the moves of one score without
// sorting. The order it leaves among equal scores is part of the search's
// behaviour. Owns no state.
#pragma once

#include <cstdint>

#include "position/position.h"

// Sort keys: the ordering score above the move's place in the list as a sort
// pass begins, above its index. Keys compare by score and then by place, so
// the Shell sort moves them as it would move the moves themselves, while
// handling one register-sized number per move.
using SortKey = int64_t;
constexpr int KeyIndexBits = 8;
static_assert(MoveListSize <= 1 << KeyIndexBits);
constexpr SortKey IndexMask = (1 << KeyIndexBits) - 1, PlaceMask = IndexMask << KeyIndexBits;

inline SortKey sortKey(int32_t order, int index) {
    return static_cast<SortKey>(order) * (1 << 2 * KeyIndexBits) + index * ((1 << KeyIndexBits) + 1);
}

inline int keyIndex(SortKey key) { return static_cast<int>(key & IndexMask); }

// The sort keys of a list's moves, made in list order and sorted ascending,
// as the halving-gap Shell sort moves them.
void sortListKeys(const Move* list, int count, SortKey* keys);

// The places of one score's keys after every pass of the sort but the last,
// for the keys of a list's moves, made in list order: the highest score's when
// highest, else the lowest score's. Fills where (rising) and index (the keys'
// indices, in the same order) and returns the keys' number.
int extremePlaces(const Move* list, int count, int32_t score, bool highest, int* where, uint8_t* index);
