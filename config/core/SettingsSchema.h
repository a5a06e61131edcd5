// The values of the settings file that the main window edits: their
// keys (which are also the object names of the controls that show them), kinds,
// captions, ranges and design values, in the order the window creates its
// controls, which is also the order a new settings file receives its keys.
// Also the plain rules for moving these values between a file and the window.
#pragma once

#include <string>
#include <vector>

class IniFile;

// The one section of every settings file.
inline const std::string SettingsSection = "Zelk";
// The log file name written when the log file box is left empty.
inline const std::string DefaultLogFile = "Zelk.log";

enum class SettingKind { CheckBox, UpDown, EditBox };

struct SettingDef {
    std::string key;  // file key and the control's object name
    SettingKind kind = SettingKind::UpDown;
    std::string caption;  // check box text, or the label beside the control
    std::string boxName;  // up-downs: the read-only box showing the number
    int minimum = 0;
    int maximum = 0;
    int step = 1;
    int designPosition = 0;      // up-downs
    bool designChecked = false;  // check boxes
    bool absentChecked = false;  // check boxes: ticked when the file lacks the key
    std::string designText;      // edit boxes
};

// A control's current value; only the member of its kind is used.
struct SettingValue {
    bool checked = false;
    int position = 0;
    std::string text;
};

const std::vector<SettingDef>& settingDefs();

// The switch between the engine's play as it has always been (on, also when
// the file lacks the key) and play that uses the editor's other values.
inline const std::string ClassicKey = "Classic";
// What the Classic box does, in a sentence beside it.
inline const std::string ClassicSentence =
    "With Classic on, Zelk plays as it always has. Turn it off to make the "
    "tables, null move, hash, book and ponder set here act.";

// Whether the engine uses the value of key only with Classic off: the
// piece-square tables (the ...Fields keys), the null move, hash, book and
// ponder (the book file too); the piece values, the log and Classic itself
// act in both modes.
bool actsOnlyWithoutClassic(const std::string& key);

// The tabs of the editor that hold settings.
enum class SettingsTab { Style, Positional, Material, General };
// The line a tab shows about its values that act only with Classic off;
// empty for a tab that has none.
std::string classicOffNote(SettingsTab tab);
const SettingDef* findSettingDef(const std::string& key);

// The design values, one per entry of settingDefs().
std::vector<SettingValue> designSettingValues();

// Reads a settings file into the values (one per entry of settingDefs()):
// a check box is ticked exactly when the engine takes its key as on, that is
// when the value begins with "1", "t" or "T" (a missing key unticks it); a
// box ticked when its key is missing (Classic) is unticked exactly by a value
// that begins with "0", "f" or "F", as the engine reads it; an
// up-down or the edit box keeps its current value when its key is missing, and an up-down also when the value is not a whole
// number. Numbers outside a control's range are clamped to it.
void readSettingValues(const IniFile& file, std::vector<SettingValue>& values);

// Sets every value in order and saves the file once. An empty log file name
// is replaced by the default first (also in values, so the window shows what
// was written); a name of blanks is written as it stands. Raises IniFileError,
// leaving the file as it was.
void writeSettingValues(IniFile& file, std::vector<SettingValue>& values);
