// The settings file Zelk.cfg, read once at start-up.
#include "frontend/settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frontend/lineinput.h"
#include "frontend/log.h"
#include "platform/files.h"
#include "platform/userfolder.h"
#include "position/position.h"
#include "position/scoretables.h"
#include "search/evaluation.h"

EngineSettings engineSettings;

const char* const FieldTableNames[FieldTableCount] = {
    "WhitePawn", "WhiteKnight", "WhiteBishop", "WhiteRook", "WhiteQueen", "WhiteKingmiddlegame", "WhiteKingendgame",
    "BlackPawn", "BlackKnight", "BlackBishop", "BlackRook", "BlackQueen", "BlackKingmiddlegame", "BlackKingendgame",
};

void resetEngineSettings() {
    engineSettings.nullMoveDepth = 2;
    engineSettings.ownBook = 0;
    engineSettings.bookDepth = 0;
    engineSettings.hashSize = 0;
    engineSettings.logging = false;
    engineSettings.logFileName = "Zelk.log";
    engineSettings.folder.clear();
    engineSettings.classic = true;
    engineSettings.ponder = false;
    engineSettings.bookFile.clear();
    engineSettings.threads = 0;
    for (int i = 0; i < FieldTableCount; ++i) {
        engineSettings.fieldTableGiven[i] = false;
        for (int32_t& entry : engineSettings.fieldTables[i]) entry = 0;
    }
    engineSettings.tableProblems.clear();
    engineSettings.startProblems.clear();
}

namespace {

enum class Key {
    Nullmove,
    WhitePawn,
    WhiteKnight,
    WhiteRook,
    WhiteBishop,
    WhiteQueen,
    BlackQueen,
    BlackBishop,
    BlackRook,
    BlackKnight,
    BlackPawn,
    Logging,
    Logfile,
    OwnBook,
    BookDepth,
    Ponder,
    Hash,
};

struct KeyName {
    const char* name;
    Key key;
};

// Every line is tested against the keys in this order.
constexpr KeyName Keys[] = {
    {"Nullmove", Key::Nullmove},
    {"WhitePawn", Key::WhitePawn},
    {"WhiteKnight", Key::WhiteKnight},
    {"WhiteRook", Key::WhiteRook},
    {"WhiteBishop", Key::WhiteBishop},
    {"WhiteQueen", Key::WhiteQueen},
    {"BlackQueen", Key::BlackQueen},
    {"BlackBishop", Key::BlackBishop},
    {"BlackRook", Key::BlackRook},
    {"BlackKnight", Key::BlackKnight},
    {"BlackPawn", Key::BlackPawn},
    {"Logging", Key::Logging},
    {"Logfile", Key::Logfile},
    {"OwnBook", Key::OwnBook},
    {"BookDepth", Key::BookDepth},
    {"Ponder", Key::Ponder},
    {"Hash", Key::Hash},
};

constexpr const char* SettingsFileName = "Zelk.cfg";

// A settings file holds a few kilobytes; what lies beyond this is not read, so
// that no file, however it grows, holds up the start.
constexpr long MostSettingsBytes = 1L << 20;

// Numbers beyond this are taken as this, so that no sum of piece values can
// overflow during a search.
constexpr int32_t LargestNumber = MateValue;

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool belongsTo(const char* line, const char* name) {
    const size_t length = std::strlen(name);
    return std::strncmp(line, name, length) == 0 && !isLetter(line[length]);
}

const char* keyName(Key key) {
    for (const KeyName& entry : Keys)
        if (entry.key == key) return entry.name;
    return "";
}

bool isSwitchedOn(char c) { return c == '1' || c == 't' || c == 'T'; }

Piece pieceOf(Key key) {
    switch (key) {
        case Key::WhitePawn: return WhitePawn;
        case Key::WhiteKnight: return WhiteKnight;
        case Key::WhiteBishop: return WhiteBishop;
        case Key::WhiteRook: return WhiteRook;
        case Key::WhiteQueen: return WhiteQueen;
        case Key::BlackPawn: return BlackPawn;
        case Key::BlackKnight: return BlackKnight;
        case Key::BlackBishop: return BlackBishop;
        case Key::BlackRook: return BlackRook;
        case Key::BlackQueen: return BlackQueen;
        default: return 0;
    }
}

void applyLine(const char* line, Key key) {
    int32_t number = 0;
    bool switchedOn = false;
    const size_t length = strnlen(line, 250);
    for (size_t i = 0; i < length; ++i) {
        if (line[i] != '=') continue;
        size_t j = i + 1;
        while (j < length && line[j] == ' ') ++j;
        // Digits after every "=" of the line continue one number.
        number = readDigits(line, length, j, LargestNumber, number);
        switchedOn = j < length && isSwitchedOn(line[j]);
        if (key == Key::Nullmove && number <= 9) engineSettings.nullMoveDepth = number;
        if (key == Key::Logfile) {
            size_t end = j;
            while (end < length && line[end] != ' ' && line[end] != '\n' && line[end] != '\r') ++end;
            engineSettings.logFileName.assign(line + j, end - j);
        }
    }
    switch (key) {
        case Key::Logging: engineSettings.logging = switchedOn; break;
        // Read like Logging, so that the editor's "false" is honoured.
        case Key::OwnBook: engineSettings.ownBook = switchedOn ? 1 : 0; break;
        case Key::BookDepth: engineSettings.bookDepth = number; break;
        case Key::Hash: engineSettings.hashSize = number; break;
        default:
            if (const Piece p = pieceOf(key); p != 0) {
                // Far beyond the editor's range a queen would be worth a king.
                const int32_t value = std::clamp(number, LeastFilePieceValue, MostFilePieceValue);
                if (value != number)
                    engineSettings.startProblems.push_back(
                        "warning: " + std::string(keyName(key)) + "=" + std::to_string(number) +
                        " of Zelk.cfg is outside " + std::to_string(LeastFilePieceValue) + " to " +
                        std::to_string(MostFilePieceValue) + ": " + std::to_string(value) + " is used");
                materialValue[p] = p > 0 ? value : -value;
            }
            break;
    }
}

// A table entry beyond this is taken for a slip of the keyboard: no sum of
// bonuses over the board may come near a mate score.
constexpr long LargestTableEntry = 100000;

// A line of the modern keys: the key up to "=", and the value after it without
// the line's end.
bool splitKeyLine(const std::string& line, std::string& key, std::string& value) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) return false;
    key = line.substr(0, equals);
    value = line.substr(equals + 1);
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t')) value.pop_back();
    return true;
}

// Fills table from the value when it is exactly BoardSize whole numbers, each
// with an optional minus sign, separated by single commas; else tells why.
bool readFieldTable(const std::string& value, int32_t* table, std::string& why) {
    size_t at = 0;
    for (int i = 0; i < BoardSize; ++i) {
        if (i > 0) {
            if (at >= value.size() || value[at] != ',') {
                why = "it holds " + std::to_string(i) + " numbers";
                return false;
            }
            ++at;
        }
        const size_t start = at;
        if (at < value.size() && value[at] == '-') ++at;
        const size_t digits = at;
        while (at < value.size() && value[at] >= '0' && value[at] <= '9') ++at;
        if (at == digits) {
            why = "entry " + std::to_string(i + 1) + " is not a whole number";
            return false;
        }
        // Seven digits already reach beyond the largest entry.
        const long number = at - digits > 7 ? LargestTableEntry + 1 : std::strtol(value.c_str() + start, nullptr, 10);
        if (number > LargestTableEntry || number < -LargestTableEntry) {
            why = "entry " + std::to_string(i + 1) + " is beyond " + std::to_string(LargestTableEntry);
            return false;
        }
        table[i] = static_cast<int32_t>(number);
    }
    if (at != value.size()) {
        why = "it holds more than " + std::to_string(BoardSize) + " numbers";
        return false;
    }
    return true;
}

// The modern keys' switches: only a value that starts as "false" or "0" does
// turns a switch off whose default is on, and only one like "true" or "1" turns
// on one whose default is off, as Logging reads.
bool isSwitchedOff(const std::string& value) {
    return !value.empty() && (value[0] == '0' || value[0] == 'f' || value[0] == 'F');
}

void readModernLine(const std::string& line) {
    std::string key, value;
    if (!splitKeyLine(line, key, value)) return;
    if (key == "Classic") {
        engineSettings.classic = !isSwitchedOff(value);
        return;
    }
    if (key == "Ponder") {
        engineSettings.ponder = !value.empty() && isSwitchedOn(value[0]);
        return;
    }
    if (key == "BookFile") {
        engineSettings.bookFile = value;
        return;
    }
    if (key == "Threads") {
        // The editor has no box for it: a line a user adds by hand, read as
        // the numbers of the other keys are.
        size_t at = 0;
        while (at < value.size() && value[at] == ' ') ++at;
        engineSettings.threads = readDigits(value.c_str(), value.size(), at, LargestNumber, 0);
        return;
    }
    for (int i = 0; i < FieldTableCount; ++i) {
        if (key != std::string(FieldTableNames[i]) + "Fields") continue;
        int32_t table[BoardSize];
        std::string why;
        if (readFieldTable(value, table, why)) {
            std::memcpy(engineSettings.fieldTables[i], table, sizeof table);
            engineSettings.fieldTableGiven[i] = true;
        } else {
            // A later whole line of the key still counts; a damaged one undoes
            // an earlier one, so that the table used is never older than the
            // last line the user wrote.
            engineSettings.fieldTableGiven[i] = false;
            engineSettings.tableProblems.push_back(key + " of Zelk.cfg is not used, the built-in table is: " + why);
        }
        return;
    }
}

}  // namespace

void readModernKeys(const std::string& text) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        readModernLine(text.substr(start, end - start));
        start = end + 1;
    }
}

void effectiveFieldTable(int i, int32_t out[BoardSize]) {
    if (i >= 0 && i < FieldTableCount && engineSettings.fieldTableGiven[i]) {
        std::memcpy(out, engineSettings.fieldTables[i], sizeof(int32_t) * BoardSize);
        return;
    }
    for (int s = 0; s < BoardSize; ++s) out[s] = 0;
    const bool black = i >= FieldTableCount / 2;
    const int kind = i % (FieldTableCount / 2);
    const int32_t* source = kind < 6 ? defaultSquareTables[kind] : endgameKingTable;
    for (int k = 0; k < 64; ++k) {
        // Entries run rank 8 first; Black's table is White's with the ranks turned.
        const int row = black ? 7 - k / 8 : k / 8;
        out[21 + row * 10 + k % 8] = source[k];
    }
}

namespace {

// Reads a line as fgets does, at most size - 1 characters with its line break,
// but takes CR LF and a CR alone for a line break as well as LF: the editor
// ends its lines with CR LF, old editors with a CR alone, and a CR is part of
// no value. False at the end of the file.
bool readSettingsLine(FILE* file, char* line, size_t size) {
    size_t n = 0;
    while (n + 1 < size) {
        int c = std::getc(file);
        if (c == EOF) break;
        if (c == '\r') {
            const int next = std::getc(file);
            if (next != '\n' && next != EOF) std::ungetc(next, file);
            c = '\n';
        }
        line[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    line[n] = '\0';
    return n > 0;
}

}  // namespace

bool readSettingsFile() {
    // A GUI may start the engine in any folder: the settings the Windows editor
    // saved beside zelk.exe, then the user's own, are looked for after the
    // working folder's.
    std::string folder;
    FILE* file = openRegularFile(SettingsFileName);
    for (const std::string& other : {programFolder(), userSettingsFolder()}) {
        if (file != nullptr) break;
        folder = other;
        if (!folder.empty()) file = openRegularFile((folder + SettingsFileName).c_str());
    }
    // The missing file is told by the caller, where a person reads it.
    if (file == nullptr) return false;
    engineSettings.folder = folder;
    std::printf("loading: %s%s", folder.c_str(), SettingsFileName);
    char line[250];
    // The file's position counts what was read, a line with a zero byte too.
    while (std::ftell(file) < MostSettingsBytes && readSettingsLine(file, line, sizeof line)) {
        for (const KeyName& key : Keys)
            if (belongsTo(line, key.name)) applyLine(line, key.key);
    }
    std::string text;
    if (std::fseek(file, 0, SEEK_SET) == 0) {
        char block[4096];
        size_t n;
        while (text.size() < static_cast<size_t>(MostSettingsBytes) &&
               (n = std::fread(block, 1, sizeof block, file)) > 0)
            text.append(block, n);
        if (text.size() > static_cast<size_t>(MostSettingsBytes)) text.resize(MostSettingsBytes);
    }
    // Lines ended by a CR alone read as lines ended by CR LF.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) text[i] = '\n';
    readModernKeys(text);
    if (std::fclose(file) != 0) std::fprintf(stderr, "\nwarning while closing the file\n");
    return true;
}
