// The built-in piece-square tables that the editor shows for a table the
// settings file does not hold yet: the engine's own tables, entry for entry,
// in its mailbox order with zero borders. Read-only data.
#pragma once

#include <array>
#include <cstdint>
#include <string>

constexpr int FieldCount = 120;
constexpr int FieldTableCount = 14;

using FieldValues = std::array<std::int16_t, FieldCount>;

// The table names in the order of the editor's drop-down list: the
// tables of White (pawn to queen, then the king in the middlegame and in the
// endgame), then the same of Black.
const std::array<std::string, FieldTableCount>& fieldTableItems();

// The built-in table of the item with that index in fieldTableItems().
const FieldValues& defaultFieldValues(int item);
