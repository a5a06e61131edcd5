/*
 * Keeps one table of settings and walks it to give the design values, to read a file into values
 * and to write them back. A value belongs to its setting by index alone, so the vector of values
 * must have the table's length and order. The table is built on first use and stays unchanged, and
 * the kind of an entry decides which member of its value is moved.
 */
#include "SettingsSchema.h"

#include <algorithm>

#include "IniFile.h"

namespace {

// The design position is passed before the step, and neither is checked against the range here.
SettingDef upDown(std::string key, std::string caption, std::string boxName, int minimum, int maximum, int design,
                  int step = 1) {
    SettingDef def;
    def.key = std::move(key);
    def.kind = SettingKind::UpDown;
    def.caption = std::move(caption);
    def.boxName = std::move(boxName);
    def.minimum = minimum;
    def.maximum = maximum;
    def.step = step;
    def.designPosition = design;
    return def;
}

// The design state is ticked whatever a missing key means; absentChecked matters only when a file
// is read.
SettingDef checkBox(std::string key, std::string caption, bool absentChecked = false) {
    SettingDef def;
    def.key = std::move(key);
    def.kind = SettingKind::CheckBox;
    def.caption = std::move(caption);
    def.designChecked = true;
    def.absentChecked = absentChecked;
    return def;
}

SettingDef editBox(std::string key, std::string caption, std::string design) {
    SettingDef def;
    def.key = std::move(key);
    def.kind = SettingKind::EditBox;
    def.caption = std::move(caption);
    def.designText = std::move(design);
    return def;
}

// The engine takes a switch as on when its value begins with "1", "t" or "T"
// ("true", "TRUE", "1"), and as off otherwise; the box shows what the engine
// will do with the file.
bool isSwitchedOnValue(const std::string& text) {
    return !text.empty() && (text.front() == '1' || text.front() == 't' || text.front() == 'T');
}

// A switch that is on unless said otherwise is off only for a value that
// begins with "0", "f" or "F"; an empty or other value leaves it on.
bool isSwitchedOffValue(const std::string& text) {
    return !text.empty() && (text.front() == '0' || text.front() == 'f' || text.front() == 'F');
}

}  // namespace

const std::vector<SettingDef>& settingDefs() {
    // The numbers of an up-down are minimum, maximum, design and, where given, step: Hash runs
    // from 8 to 1024, starts at 32 and moves by 8. Moving an entry changes the indexes that tie
    // values to settings and the order in which keys are written.
    static const std::vector<SettingDef> defs = {
        upDown("Nullmove", "Nullmove depth", "Edit2", 1, 9, 2),
        upDown("WhitePawn", "White Pawn", "Edit1", 1, 1000, 100),
        upDown("WhiteKnight", "White Knight", "Edit3", 1, 1000, 300),
        upDown("WhiteRook", "White Rook", "Edit5", 1, 1000, 500),
        upDown("WhiteBishop", "White Bishop", "Edit4", 1, 1000, 325),
        upDown("WhiteQueen", "White Queen", "Edit6", 1, 1000, 900),
        upDown("BlackQueen", "Black Queen", "Edit8", 1, 1000, 900),
        upDown("BlackRook", "Black Rook", "Edit9", 1, 1000, 500),
        upDown("BlackBishop", "Black Bishop", "Edit10", 1, 1000, 325),
        upDown("BlackKnight", "Black Knight", "Edit11", 1, 1000, 300),
        upDown("BlackPawn", "Black Pawn", "Edit12", 1, 1000, 100),
        checkBox("Logging", "Logging"),
        editBox("Logfile", "Log file", DefaultLogFile),
        checkBox("OwnBook", "Own book"),
        upDown("BookDepth", "Book depth", "Edit7", 2, 40, 12),
        upDown("Hash", "Hash (MB)", "Edit13", 8, 1024, 32, 8),
        checkBox("Ponder", "Ponder"),
        checkBox(ClassicKey, "Classic", true),
    };
    return defs;
}

// The size test keeps the bare word "Fields" from counting as a table key. Keys are compared by
// exact case, and "BookFile" is listed although settingDefs() has no such entry.
bool actsOnlyWithoutClassic(const std::string& key) {
    static const std::string tableEnd = "Fields";
    if (key.size() > tableEnd.size() && key.ends_with(tableEnd)) return true;
    for (const char* other : {"Nullmove", "OwnBook", "BookDepth", "BookFile", "Hash", "Ponder"})
        if (key == other) return true;
    return false;
}

std::string classicOffNote(SettingsTab tab) {
    switch (tab) {
        case SettingsTab::Style: return "The null move acts only with Classic off (General tab).";
        case SettingsTab::Positional: return "These tables act only with Classic off (General tab).";
        case SettingsTab::General: return "Ponder, the book and the hash act only with Classic off.";
        case SettingsTab::Material: break;
    }
    return "";
}

// The pointer leads into the static table, so it stays valid while the program runs. An unknown
// key gives a null pointer, which the caller must test for.
const SettingDef* findSettingDef(const std::string& key) {
    for (const SettingDef& def : settingDefs())
        if (def.key == key) return &def;
    return nullptr;
}

// Copies all three members for each setting; those its kind does not use are just the defaults of
// SettingDef.
std::vector<SettingValue> designSettingValues() {
    std::vector<SettingValue> values;
    for (const SettingDef& def : settingDefs())
        values.push_back({def.designChecked, def.designPosition, def.designText});
    return values;
}

// The vector must be filled beforehand, for example by designSettingValues, since up-downs and the
// edit box fall back on what it holds. When it is too short, at() throws after the earlier entries
// have been read.
void readSettingValues(const IniFile& file, std::vector<SettingValue>& values) {
    const std::vector<SettingDef>& defs = settingDefs();
    for (std::size_t i = 0; i < defs.size(); ++i) {
        const SettingDef& def = defs[i];
        SettingValue& value = values.at(i);
        switch (def.kind) {
            case SettingKind::CheckBox:
                // Unlike the other kinds, a check box ignores its current value. The two rules
                // differ for unclear text: "yes" unticks Logging but ticks Classic.
                value.checked = def.absentChecked
                                    ? !isSwitchedOffValue(file.readString(SettingsSection, def.key, ""))
                                    : isSwitchedOnValue(file.readString(SettingsSection, def.key, "false"));
                break;
            case SettingKind::UpDown:
                // The fallback is clamped as well. The step is not enforced: for Hash, 2000
                // becomes 1024 while 33 stays 33.
                value.position =
                    std::clamp(file.readInteger(SettingsSection, def.key, value.position), def.minimum, def.maximum);
                break;
            case SettingKind::EditBox: value.text = file.readString(SettingsSection, def.key, value.text); break;
        }
    }
}

void writeSettingValues(IniFile& file, std::vector<SettingValue>& values) {
    const std::vector<SettingDef>& defs = settingDefs();
    for (std::size_t i = 0; i < defs.size(); ++i)
        if (defs[i].kind == SettingKind::EditBox && values.at(i).text.empty()) values[i].text = DefaultLogFile;

    // Indexes without a check, so the caller must bring an entry for each setting.
    for (std::size_t i = 0; i < defs.size(); ++i) {
        const SettingDef& def = defs[i];
        const SettingValue& value = values[i];
        switch (def.kind) {
            case SettingKind::CheckBox:
                // Both words suit either read rule: "true" reads as on and "false" as off, so a
                // box comes back as it was written.
                file.setString(SettingsSection, def.key, value.checked ? "true" : "false");
                break;
            case SettingKind::UpDown: file.setInteger(SettingsSection, def.key, value.position); break;
            case SettingKind::EditBox: file.setString(SettingsSection, def.key, value.text); break;
        }
    }
    file.save();
}
