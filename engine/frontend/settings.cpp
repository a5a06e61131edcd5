// The settings file Zelk.cfg, read once at start-up.
#include "frontend/settings.h"

#include <cstdio>
#include <cstring>

#include "frontend/lineinput.h"
#include "frontend/log.h"
#include "platform/files.h"
#include "platform/userfolder.h"
#include "position/position.h"
#include "search/evaluation.h"

EngineSettings engineSettings;

void resetEngineSettings() { engineSettings = EngineSettings{2, 0, 0, 0, false, "Zelk.log", ""}; }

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
            if (const Piece p = pieceOf(key); p != 0) materialValue[p] = p > 0 ? number : -number;
            break;
    }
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
    if (file == nullptr) {
        std::fprintf(stderr, "warning: couldn't open Zelk.cfg\n");
        return false;
    }
    engineSettings.folder = folder;
    std::printf("loading: %s%s", folder.c_str(), SettingsFileName);
    char line[250];
    // The file's position counts what was read, a line with a zero byte too.
    while (std::ftell(file) < MostSettingsBytes && std::fgets(line, sizeof line, file) != nullptr) {
        // The editor ends its lines with CR LF; a CR is part of no value.
        const size_t length = std::strlen(line);
        if (length >= 2 && line[length - 2] == '\r' && line[length - 1] == '\n') {
            line[length - 2] = '\n';
            line[length - 1] = '\0';
        }
        for (const KeyName& key : Keys)
            if (belongsTo(line, key.name)) applyLine(line, key.key);
    }
    if (std::fclose(file) != 0) std::fprintf(stderr, "\nwarning while closing the file\n");
    return true;
}
