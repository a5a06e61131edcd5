// The piece-square table store: the key of each table, the check of a typed
// value, and the conversion between a table's values and the comma text
// kept under its key in a settings file. Plain functions, no global state.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "FV.h"

// The settings key of a table: its name without blanks, then "Fields"
// ("White King middlegame" gives WhiteKingmiddlegameFields).
std::string fieldKeyName(const std::string& itemText);

// True when a cell's text may be stored: an optional minus sign and digits,
// nothing else, within the 16-bit range the tables are kept in. Leading zeros
// are allowed ("007").
bool isAllowedFieldText(const std::string& text);

// True for the characters that may be typed into a cell; the filter of the
// grid discards every other character.
bool isAllowedFieldChar(char32_t c);

struct FieldParseResult {
    bool ok = false;
    FieldValues values{};
    std::string error;  // for an error box when !ok
};

// Reads a stored table: numbers separated by commas. Only the first FieldCount count;
// a shorter table leaves its missing entries at 0. A part that is not a whole
// number in the 16-bit range fails the whole table.
FieldParseResult parseFieldValues(const std::string& text);

// Joins the cell texts of a whole table as stored: each text unchanged, separated by commas.
std::string joinFieldTexts(const std::array<std::string, FieldCount>& texts);

// The table of key in the settings file (key compared ignoring case), or the
// given defaults when the file or the key is missing or its value is empty.
// Raises IniFileError when the file exists but cannot be read.
FieldParseResult loadFieldValues(const std::filesystem::path& file, const std::string& key,
                                 const FieldValues& defaults);

// Writes one value under key in section and has it on disk before returning.
// Raises IniFileError.
void writeIniValue(const std::filesystem::path& file, const std::string& section, const std::string& key,
                   const std::string& text);
