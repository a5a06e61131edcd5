// The engine's options, listed and set through one table.
#include "frontend/options.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/settings.h"
#include "position/scoretables.h"

// Keeps the options in one table whose rows carry the functions that read and write their values.
// The command functions split a line into a name and a value text, findOption turns the name into
// a row, and setOption checks the text, calls the row's setter and reports anything refused,
// clamped or without effect. The setters write engineOptions, or materialValue for the piece rows,
// and the printing functions walk the same table. tableTell must be chosen before setOption runs,
// because switching Classic off prints stored problems through it.
EngineOptions engineOptions;

namespace {

constexpr int32_t StartHashMb = 32;
constexpr int32_t StartBookDepth = 12;

// The kind decides which function pointers of a row may be called: checks and spins have value and
// set, a button only set, a text only text and setText. The rest are null, so code has to switch
// on the kind before calling.
enum class Kind { Check, Spin, Text, Button };

// Where a row is offered: xboard has its own commands for the hash size, the
// threads and pondering.
enum Offered { Uci = 1, Xboard = 2, Both = 3 };

struct OptionRow {
    const char* name;
    Kind kind;
    // Both ends are allowed values. Only spins are clamped to them; checks, texts and buttons
    // ignore them.
    int32_t least, most;
    // When false, a change made with Classic on is still stored, and setOption adds a note that it
    // changes nothing for now.
    bool actsInClassic;
    // Filters the printed lists only. findOption ignores it, so a row left out of a protocol's
    // list can still be set by name.
    Offered offered;
    int32_t (*value)();  // checks and spins
    void (*set)(int32_t);
    std::string (*text)();  // the text option
    void (*setText)(const std::string&);
};

// Setters call this after a comma, which stores the value first and then raises the flag.
void changed() { engineOptions.modernChanged = true; }

// The piece is a template argument because lambdas without captures are needed to convert to plain
// function pointers, and they can still use P.
template <Piece P>
constexpr OptionRow pieceRow(const char* name) {
    // Values are shown as positive numbers, while pieces whose P is not above 0 are stored
    // negated. Setting such a piece to 300 stores -300, and reading it back gives 300.
    return {name,
            Kind::Spin,
            0,
            MostPieceValue,
            true,
            Both,
            [] { return P > 0 ? materialValue[P] : -materialValue[P]; },
            [](int32_t v) { materialValue[P] = P > 0 ? v : -v, changed(); },
            nullptr,
            nullptr};
}

// The order here is the order in which a GUI receives the options. setOption recognises the
// Classic row by its address, so rows are passed by reference or pointer and not copied.
const OptionRow Options[] = {
    {"Hash", Kind::Spin, 1, MostHashMb, false, Uci, [] { return engineOptions.hashMb; },
     [](int32_t v) { engineOptions.hashMb = v, changed(); }, nullptr, nullptr},
    {"Clear Hash", Kind::Button, 0, 0, false, Both, nullptr, [](int32_t) { engineOptions.clearHash = true; }, nullptr,
     nullptr},
    {"Threads", Kind::Spin, 1, MostThreads, false, Uci, [] { return engineOptions.threads; },
     [](int32_t v) { engineOptions.threads = v, changed(); }, nullptr, nullptr},
    {"MultiPV", Kind::Spin, 1, MostMultiPv, false, Both, [] { return engineOptions.multiPv; },
     [](int32_t v) { engineOptions.multiPv = v, changed(); }, nullptr, nullptr},
    {"Ponder", Kind::Check, 0, 1, false, Uci, [] { return static_cast<int32_t>(engineOptions.ponder); },
     [](int32_t v) { engineOptions.ponder = v != 0; }, nullptr, nullptr},
    {"OwnBook", Kind::Check, 0, 1, false, Both, [] { return static_cast<int32_t>(engineOptions.ownBook); },
     [](int32_t v) { engineOptions.ownBook = v != 0; }, nullptr, nullptr},
    {"BookFile", Kind::Text, 0, 0, false, Both, nullptr, nullptr, [] { return engineOptions.bookFile; },
     [](const std::string& v) { engineOptions.bookFile = v; }},
    {"BookDepth", Kind::Spin, 0, MostBookDepth, false, Both, [] { return engineOptions.bookDepth; },
     [](int32_t v) { engineOptions.bookDepth = v; }, nullptr, nullptr},
    {"Nullmove", Kind::Spin, 0, MostNullMove, false, Both, [] { return engineOptions.nullMove; },
     [](int32_t v) { engineOptions.nullMove = v, changed(); }, nullptr, nullptr},
    {"Classic", Kind::Check, 0, 1, true, Both, [] { return static_cast<int32_t>(engineOptions.classic); },
     [](int32_t v) { engineOptions.classic = v != 0, changed(); }, nullptr, nullptr},
    pieceRow<WhitePawn>("WhitePawn"),
    pieceRow<WhiteKnight>("WhiteKnight"),
    pieceRow<WhiteBishop>("WhiteBishop"),
    pieceRow<WhiteRook>("WhiteRook"),
    pieceRow<WhiteQueen>("WhiteQueen"),
    pieceRow<BlackPawn>("BlackPawn"),
    pieceRow<BlackKnight>("BlackKnight"),
    pieceRow<BlackBishop>("BlackBishop"),
    pieceRow<BlackRook>("BlackRook"),
    pieceRow<BlackQueen>("BlackQueen"),
};

// Names GUIs set that stand for a row of the table.
struct Alias {
    const char* name;
    // Must be the name of a table row and not another alias, since findOption looks it up by
    // calling itself.
    const char* row;
};
constexpr Alias Aliases[] = {{"useInternalOpeningBook", "OwnBook"}};

// Folds only A to Z, so the result does not depend on the locale. Equal lengths are checked first,
// which keeps the index inside both texts.
bool sameName(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Returns a pointer into Options, or null when neither an alias nor a row matches, as with an
// empty name.
const OptionRow* findOption(const std::string& name) {
    for (const Alias& alias : Aliases)
        if (sameName(name, alias.name)) return findOption(alias.row);
    for (const OptionRow& row : Options)
        if (sameName(name, row.name)) return &row;
    return nullptr;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A text of nothing but blanks gives an empty string: start reaches end, and the second loop has
// nothing left to do.
std::string trimmed(const std::string& text) {
    size_t start = 0, end = text.size();
    while (start < end && isSpace(text[start])) ++start;
    while (end > start && isSpace(text[end - 1])) --end;
    return text.substr(start, end - start);
}

// A whole number with an optional sign; false for anything else. Numbers too
// long for 32 bits come out as the largest of their sign, to be clamped.
bool readNumber(const std::string& text, int64_t& number) {
    // Reading text[0] of an empty std::string yields a null character, so an empty text leaves at
    // at 0 and is refused below, just as a lone sign is.
    size_t at = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (at == text.size()) return false;
    number = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return false;
        // Capping at each digit keeps the product far inside 64 bits however long the text is.
        // "99999999999" ends as 2147483647, and with a minus sign as -2147483647.
        number = std::min<int64_t>(number * 10 + (text[at] - '0'), INT32_MAX);
    }
    if (text[0] == '-') number = -number;
    return true;
}

// The words match in any case. On failure on is left untouched, and the caller keeps the old
// value.
bool readSwitch(const std::string& text, int32_t& on) {
    if (sameName(text, "true") || text == "1") return on = 1, true;
    if (sameName(text, "false") || text == "0") return on = 0, true;
    return false;
}

using Tell = void (*)(const std::string&);

void tellUci(const std::string& text) { std::printf("info string %s\n", text.c_str()); }
void tellXboard(const std::string& text) { std::printf("# %s\n", text.c_str()); }

std::string rangeText(const OptionRow& row) {
    return "from " + std::to_string(row.least) + " to " + std::to_string(row.most);
}

// Sets one row from a value text (absent for a button), telling what was
// refused, clamped or kept without effect.
void setOption(const OptionRow& row, const std::string& value, Tell tell) {
    const std::string name = row.name;
    switch (row.kind) {
        // The button's setter ignores its argument, so the 0 means nothing.
        case Kind::Button: row.set(0); break;
        // "<empty>" is how UCI writes an empty string; printUciOption sends the same word, so a
        // default returned by the GUI reads back correctly.
        case Kind::Text: row.setText(value == "<empty>" ? std::string() : value); break;
        case Kind::Check: {
            int32_t on = 0;
            if (!readSwitch(value, on)) {
                tell(name + " takes true or false, not \"" + value + "\"; it stays " +
                     (row.value() != 0 ? "true" : "false"));
                // A refused value leaves here, before the Classic note, which would be wrong for a
                // value that was not stored.
                return;
            }
            row.set(on);
            break;
        }
        case Kind::Spin: {
            int64_t number = 0;
            if (value.empty() || !readNumber(value, number)) {
                tell(name + " takes a number " + rangeText(row) + ", not \"" + value + "\"; it stays " +
                     std::to_string(row.value()));
                return;
            }
            // Clamping happens in 64 bits, before the narrowing. Threads with "100" becomes 64,
            // which differs from the number read, so the user is told.
            const int32_t taken = static_cast<int32_t>(std::clamp<int64_t>(number, row.least, row.most));
            if (taken != number)
                tell(name + " " + value + " is out of range " + rangeText(row) + ": " + std::to_string(taken) +
                     " is used");
            row.set(taken);
            break;
        }
    }
    // Tested after the setter has run, so it sees the new state of Classic.
    if (engineOptions.classic && !row.actsInClassic)
        tell(name + (row.kind == Kind::Button ? ":" : " is kept for when Classic is off:") +
             " with Classic on it changes nothing");
    // Runs whenever Classic is set to false, even if it was off already.
    if (&row == findOption("Classic") && !engineOptions.classic) tellTableProblems(nullptr);
}

// tellTableProblems is also called from outside setOption and gets no Tell, so the protocol last
// used is remembered here.
Tell tableTell = tellUci;

void printUciOption(const OptionRow& row) {
    std::printf("option name %s type ", row.name);
    switch (row.kind) {
        case Kind::Check: std::printf("check default %s\n", row.value() != 0 ? "true" : "false"); break;
        case Kind::Spin:
            // The current value can lie outside the row's range, as the settings are not all
            // bounded when taken over. The clamp keeps the printed default between min and max and
            // leaves the stored value alone.
            std::printf("spin default %d min %d max %d\n", std::clamp(row.value(), row.least, row.most), row.least,
                        row.most);
            break;
        case Kind::Text: {
            const std::string text = row.text();
            std::printf("string default %s\n", text.empty() ? "<empty>" : text.c_str());
            break;
        }
        case Kind::Button: std::printf("button\n"); break;
    }
}

void printXboardOption(const OptionRow& row) {
    // The quote opened here is closed by each case below, so a new kind must print its own closing
    // quote.
    std::printf("feature option=\"%s ", row.name);
    switch (row.kind) {
        case Kind::Check: std::printf("-check %d\"\n", row.value() != 0 ? 1 : 0); break;
        case Kind::Spin:
            std::printf("-spin %d %d %d\"\n", std::clamp(row.value(), row.least, row.most), row.least, row.most);
            break;
        case Kind::Text: std::printf("-file %s\"\n", row.text().c_str()); break;
        case Kind::Button: std::printf("-button\"\n"); break;
    }
}

// The number that follows an xboard command word, as text for setOption.
std::string restAfterWord(const char* line) {
    const std::string text = trimmed(line);
    const size_t blank = text.find_first_of(" \t");
    // "memory 64" gives "64", and "memory" alone gives an empty text, which setOption refuses for
    // a spin.
    return blank == std::string::npos ? std::string() : trimmed(text.substr(blank));
}

}  // namespace

void resetEngineOptions() {
    // The values follow the field order of EngineOptions, so a field added or moved there must be
    // matched here. modernChanged starts true so that the start values are handed over too. Piece
    // values live in materialValue and are not reset.
    engineOptions = EngineOptions{true, StartHashMb, 1, 1, 2, false, false, StartBookDepth, "", true, false};
}

void takeSettingsIntoOptions() {
    engineOptions.classic = engineSettings.classic;
    // Sizes above the limit are cut without a message: 10000 becomes 8192.
    if (engineSettings.hashSize > 0) engineOptions.hashMb = std::min(engineSettings.hashSize, MostHashMb);
    if (engineSettings.bookDepth > 0) engineOptions.bookDepth = std::min(engineSettings.bookDepth, MostBookDepth);
    // Taken without a test for 0, because 0 is a real choice here: no null-move reduction.
    engineOptions.nullMove = engineSettings.nullMoveDepth;
    engineOptions.ownBook = engineSettings.ownBook != 0;
    engineOptions.ponder = engineSettings.ponder;
    engineOptions.bookFile = engineSettings.bookFile;
    if (engineSettings.threads > 0) engineOptions.threads = std::min(engineSettings.threads, MostThreads);
    // The fields above are written directly, not through the setters, so the flag is raised once
    // for all of them.
    engineOptions.modernChanged = true;
}

void printUciOptions() {
    // The offers are bits: Both is 3, and 3 & 1 is nonzero, while Xboard alone gives 2 & 1, which
    // is 0.
    for (const OptionRow& row : Options)
        if (row.offered & Uci) printUciOption(row);
}

void setUciOption(const char* line) {
    tableTell = tellUci;
    // The name runs from the word "name" to the word "value", the value from
    // there to the end of the line.
    std::string text = line;
    std::vector<std::string> words;
    size_t at = 0;
    std::string name, value;
    bool inName = false, inValue = false;
    while (at < text.size()) {
        while (at < text.size() && isSpace(text[at])) ++at;
        const size_t start = at;
        while (at < text.size() && !isSpace(text[at])) ++at;
        if (start == at) break;
        const std::string word = text.substr(start, at - start);
        if (!inName && !inValue && word == "name") {
            inName = true;
        } else if (inName && word == "value") {
            inName = false;
            inValue = true;
            // Takes the rest of the line whole, so blanks inside a file name survive, and so does
            // a second word "value".
            value = trimmed(text.substr(at));
            break;
        } else if (inName) {
            // Words are joined by one blank, so "Clear   Hash" still matches its row.
            name += (name.empty() ? "" : " ") + word;
        }
    }
    const OptionRow* row = findOption(name);
    if (row == nullptr) {
        // A name no GUI would send is shown only in part.
        constexpr size_t MostShown = 64;
        const std::string shown = name.size() > MostShown ? name.substr(0, MostShown) + "..." : name;
        tellUci("no such option: " + (name.empty() ? std::string("(no name)") : shown));
        return;
    }
    // A text option without a value passes and becomes empty. The word "value" with nothing after
    // it passes too, and setOption then judges the empty text.
    if (row->kind != Kind::Button && row->kind != Kind::Text && !inValue) {
        tellUci(std::string(row->name) + " needs a value");
        return;
    }
    setOption(*row, value, tellUci);
}

void printXboardOptionFeatures() {
    // With these two features xboard sends "memory" and "cores", which is why the Hash and Threads
    // rows are not offered to it.
    std::printf("feature memory=1\n");
    std::printf("feature smp=1\n");
    for (const OptionRow& row : Options)
        if (row.offered & Xboard) printXboardOption(row);
}

void setXboardOption(const char* line) {
    tableTell = tellXboard;
    const std::string text = restAfterWord(line);
    // Only the first equals sign splits, so a file name may contain others. Without one, substr
    // takes the whole text as the name.
    const size_t equals = text.find('=');
    const std::string name = trimmed(text.substr(0, equals));
    const OptionRow* row = findOption(name);
    if (row == nullptr) {
        tellXboard("no such option: " + name);
        return;
    }
    if (equals == std::string::npos && row->kind != Kind::Button) {
        tellXboard(std::string(row->name) + " needs a value");
        return;
    }
    setOption(*row, equals == std::string::npos ? std::string() : trimmed(text.substr(equals + 1)), tellXboard);
}

void setXboardMemory(const char* line) {
    tableTell = tellXboard;
    // The lookup is used without a null test, so the row must keep this name; the same holds for
    // "Threads" below.
    setOption(*findOption("Hash"), restAfterWord(line), tellXboard);
}

void setXboardCores(const char* line) {
    tableTell = tellXboard;
    setOption(*findOption("Threads"), restAfterWord(line), tellXboard);
}

// Writes the field directly, so no note appears when Classic is on.
void setXboardPonder(bool on) { engineOptions.ponder = on; }

void tellTableProblems(const char* prefix) {
    // The list is read and not emptied, so later calls tell the same problems again.
    for (const std::string& problem : engineSettings.tableProblems) {
        if (prefix == nullptr)
            tableTell(problem);
        else
            std::fprintf(stderr, "%s%s\n", prefix, problem.c_str());
    }
}
