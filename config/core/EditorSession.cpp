/*
 * Keeps one editing session over a settings folder: which file is being edited, what was last read
 * or saved, and the numbers of the table on show. Reads and saves update that shared state, and
 * the edit checks compare what the caller passes in against it. Questions come back as text and
 * outcomes as a Report, so the caller asks first and then calls the step. Edits have to be checked
 * before a read or load, because both replace the state they are compared with.
 */
#include "EditorSession.h"

#include "FieldTable.h"
#include "IniFile.h"
#include "NamedSettings.h"
#include "PathText.h"
#include "ShellOpen.h"

namespace fs = std::filesystem;

namespace {

const char* const NotAllowedFieldText = "There is a not allowed field value!";
// What the engine reads of a Logfile line, less the key, the "=" and the line end.
constexpr std::size_t MaximumLogNameLength = 240;

Report error(std::string text) { return {Report::Kind::Error, std::move(text)}; }
Report information(std::string text) { return {Report::Kind::Information, std::move(text)}; }

// The forward slash counts on each platform, next to the platform's own separator. The cast is
// there because that separator is a wide character on Windows.
bool endsInSeparator(const std::string& text) {
    return !text.empty() && (text.back() == '/' || text.back() == static_cast<char>(fs::path::preferred_separator));
}

const std::string& itemText(int item) { return fieldTableItems()[static_cast<std::size_t>(item)]; }

// The distance from the start of the definitions is also the index into a values vector, which has
// its entries in the same order.
std::size_t logfileIndex() { return static_cast<std::size_t>(findSettingDef("Logfile") - settingDefs().data()); }

bool isFile(const fs::path& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

}  // namespace

// Starts on the active file without reading it; until read runs, savedValues is empty and the
// table is the default of item 0.
EditorSession::EditorSession(const fs::path& folder)
    : openDocument(shellOpenDocument),
      settingsFolder(folder),
      activeFile(folder / MainSettingsFileName),
      currentFile(activeFile),
      shownTable(defaultFieldValues(0)) {}

std::string EditorSession::folderText() const {
    std::string text = pathText(settingsFolder);
    // A lone "/" keeps its separator, since without it the root would become an empty text; "/a/"
    // becomes "/a".
    if (text.size() > 1 && endsInSeparator(text)) text.pop_back();
    return text;
}

std::string EditorSession::statusText() const {
    return lastSave.empty() ? workingSettingStatus(currentFile) : lastSave;
}

fs::path EditorSession::namedFile(const std::string& name) const {
    return settingsFolder / pathFromText(name + SettingFileSuffix);
}

// Settings

Report EditorSession::read(std::vector<SettingValue>& values, int tableItem) {
    lastSave.clear();
    // Without a file the passed values become the baseline, so controls nobody touched do not
    // count as edited; a file that is read replaces it below.
    savedValues = values;
    std::error_code ignored;
    if (fs::exists(currentFile, ignored)) {
        try {
            IniFile file(currentFile);
            readSettingValues(file, values);
            savedValues = values;
        } catch (const IniFileError& failure) {
            // One report of the file: the table shows its defaults without
            // reading the file a second time.
            showDefaultTable(tableItem);
            return error(failure.what());
        }
    }
    logfileBytes = values[logfileIndex()].text;
    return loadTable(tableItem);
}

Report EditorSession::write(std::vector<SettingValue>& values) { return writeTo(currentFile, values); }

// The session does not change until the file is written: a refused log name or an IniFileError
// returns before currentFile and the saved state move, so edits still count as unsaved.
Report EditorSession::writeTo(const fs::path& file, std::vector<SettingValue>& values) {
    if (Report refused = checkLogName(values[logfileIndex()].text)) return refused;
    // Saved under another name, the setting takes the tables of the file the
    // user worked on.
    std::vector<std::pair<std::string, std::string>> tables;
    std::error_code ignored;
    try {
        // The tables are collected from the working file before the target is opened, and only
        // when the two differ, because values do not include the tables.
        if (file != currentFile && fs::exists(currentFile, ignored)) {
            IniFile working(currentFile);
            for (const std::string& item : fieldTableItems()) {
                const std::string key = fieldKeyName(item);
                if (working.hasKey(SettingsSection, key))
                    tables.emplace_back(key, working.readString(SettingsSection, key, ""));
            }
        }
        IniFile target(file);
        for (const auto& [key, text] : tables) target.setString(SettingsSection, key, text);
        writeSettingValues(target, values);
    } catch (const IniFileError& failure) {
        return error(failure.what());
    }
    // The working file moves before savedStatus runs, because that text names currentFile and
    // compares it with the active file.
    currentFile = file;
    // Taken after the write, since writing can turn an empty log name into the default within
    // values.
    logfileBytes = values[logfileIndex()].text;
    savedValues = values;
    lastSave = savedStatus();
    return {};
}

std::string EditorSession::savedStatus() const {
    const std::string file = pathText(currentFile.filename());
    if (currentFile == activeFile) return "Saved " + file + ", the file the engine reads";
    return "Saved " + file + " (not the engine's)";
}

Report EditorSession::checkLogName(const std::string& name) const {
    // The engine takes the name from after the last "=" of its line, skips
    // blanks before it and ends it at the next blank.
    const std::size_t first = name.find_first_not_of(' ');
    // For " log.txt " first is 1 and last is 7, which leaves 7 characters. A name of blanks only
    // gives an empty inner, which passes each test below.
    const std::size_t last = name.find_last_not_of(' ');
    const std::string inner = first == std::string::npos ? "" : name.substr(first, last - first + 1);
    std::string problem;
    // The first matching problem is the one told: "a b=c" is refused for its blank, not for the
    // "=". A length of exactly 240 passes and 241 is refused.
    if (inner.find(' ') != std::string::npos)
        problem = "the engine ends a log name at a blank";
    else if (inner.find('=') != std::string::npos)
        problem = "the engine reads a log name only after its last \"=\"";
    else if (inner.size() > MaximumLogNameLength)
        problem =
            "the engine reads only the first " + std::to_string(MaximumLogNameLength) + " characters of a log name";
    if (problem.empty()) return {};
    return {Report::Kind::Warning, "The log file name \"" + name + "\" cannot be used: " + problem +
                                       ", so it would write its log to another file.\nNothing was saved."};
}

// Unsaved edits

bool EditorSession::valuesEdited(const std::vector<SettingValue>& values) const {
    const std::vector<SettingDef>& defs = settingDefs();
    // Before the first read savedValues is empty, so the loop ends at once and nothing counts as
    // edited.
    for (std::size_t i = 0; i < defs.size() && i < savedValues.size(); ++i) {
        const SettingValue& now = values[i];
        const SettingValue& saved = savedValues[i];
        switch (defs[i].kind) {
            case SettingKind::CheckBox:
                if (now.checked != saved.checked) return true;
                break;
            case SettingKind::UpDown:
                if (now.position != saved.position) return true;
                break;
            case SettingKind::EditBox:
                if (now.text != saved.text) return true;
                break;
        }
    }
    return false;
}

bool EditorSession::tableEdited(const SquareTexts& squares) const {
    for (int square = 0; square < BoardSquares; ++square) {
        int value = 0;
        // Text that is no allowed value counts as an edit, so a bad entry is not passed over.
        // Parsing comes before the comparison because value means something only after it
        // succeeds. Numbers are compared rather than texts, so "05" over a shown 5 is no edit.
        if (!isAllowedFieldText(squares[square]) || !parseWholeNumber(squares[square], value) ||
            value != shownTable[mailboxIndex(square)])
            return true;
    }
    return false;
}

bool EditorSession::hasUnsavedEdits(const std::vector<SettingValue>& values, const SquareTexts& squares) const {
    return valuesEdited(values) || tableEdited(squares);
}

Report EditorSession::saveEdits(std::vector<SettingValue>& values, int tableItem, const SquareTexts& squares) {
    // The table goes first: a square that is refused ends the save here with the values unwritten.
    // Both parts go to currentFile, so no tables have to be copied.
    if (tableEdited(squares))
        if (Report failed = storeTable(tableItem, squares)) return failed;
    if (valuesEdited(values)) return write(values);
    return {};
}

std::string EditorSession::unsavedQuestion() const {
    return "The setting \"" + settingName(currentFile) +
           "\" has changes that are not saved.\nSave them before they are lost?";
}

std::string EditorSession::unstoredTableQuestion(int item) const {
    return "The table \"" + itemText(item) + "\" has changes that are not stored.\nStore them before they are lost?";
}

// Named settings

bool EditorSession::saveNeedsName() const { return isFile(activeFile); }

Report EditorSession::checkSettingName(const std::string& name) const {
    // The name becomes a file name in the folder and must not lead anywhere else.
    const std::string problem = settingNameProblem(name);
    if (problem.empty()) return {};
    return {Report::Kind::Warning, "\"" + name + "\" cannot be used as a setting name: " + problem +
                                       ".\nA name may not contain / \\ : * ? \" < > |, control characters or \"..\"."};
}

bool EditorSession::settingExists(const std::string& name) const { return isFile(namedFile(name)); }

bool EditorSession::asksToReplace(const std::string& name) const {
    return settingExists(name) && namedFile(name) != currentFile;
}

std::string EditorSession::workingName() const { return settingName(currentFile); }

std::string EditorSession::overwriteQuestion(const std::string& name) const {
    return "The setting \"" + name + "\" exists already.\nReplace it?\r\n<" + pathText(namedFile(name)) + ">";
}

Report EditorSession::saveAs(const std::string& name, std::vector<SettingValue>& values) {
    // While there is no active file, the first save creates it and name is neither checked nor
    // used; after that a name is checked before it becomes a path.
    if (!saveNeedsName()) return writeTo(activeFile, values);
    if (Report refused = checkSettingName(name)) return refused;
    return writeTo(namedFile(name), values);
}

Report EditorSession::load(const std::string& name, std::vector<SettingValue>& values, int tableItem) {
    // The switch comes first because read works on currentFile. It also stays when read returns an
    // error: the named file is then the working one, and later saves go to it.
    currentFile = namedFile(name);
    return read(values, tableItem);
}

// Copies what is on disk, so edits still in the controls are included only if they were saved
// before. The working file stays the named one afterwards.
Report EditorSession::activate() {
    if (currentFile == activeFile)
        return information(MainSettingsFileName + " is the active setting already: the engine reads it.");
    std::string failure = copySettingFile(currentFile, activeFile);
    if (!failure.empty()) return error(failure);
    return information("The setting \"" + settingName(currentFile) + "\" is active now: " + pathText(activeFile) +
                       " holds what " + pathText(currentFile.filename()) + " holds, and the engine reads it.");
}

bool EditorSession::canDelete(const std::string& name) const {
    const fs::path file = namedFile(name);
    return file != activeFile && file != currentFile;
}

std::string EditorSession::deleteSettingQuestion(const std::string& name) const {
    return "Delete the setting \"" + name + "\"?\r\n<" + pathText(namedFile(name)) + ">";
}

Report EditorSession::deleteSetting(const std::string& name) {
    if (namedFile(name) == activeFile)
        return {Report::Kind::Warning, MainSettingsFileName + " is the file the engine reads; it is not deleted."};
    if (namedFile(name) == currentFile)
        return {Report::Kind::Warning, "The setting \"" + name + "\" is the one being edited; it is not deleted."};
    std::error_code failure;
    // remove returns false with no error set when the file does not exist, so both results are
    // tested and that case gets a message of its own.
    if (!fs::remove(namedFile(name), failure) || failure)
        return error("The setting \"" + name + "\" could not be deleted: " +
                     (failure ? failure.message() : std::string("there is no such file")) + ".");
    return {};
}

std::vector<std::string> EditorSession::namedSettings() const { return listNamedSettings(settingsFolder); }

// Log

fs::path EditorSession::logPath(const std::string& typedName) const {
    // Blanks around the name are not the engine's: it skips them.
    const std::size_t first = typedName.find_first_not_of(' ');
    const std::string name =
        first == std::string::npos ? "" : typedName.substr(first, typedName.find_last_not_of(' ') - first + 1);
    fs::path typed = pathFromText(name);
    if (typed.is_absolute()) return typed;
    // Joined as text because the path operator would drop the folder's directories for a name such
    // as "\log.txt" on Windows, which has a root but is not absolute. An empty name leaves the
    // folder, which findLog reports as not found.
    std::string folder = pathText(settingsFolder);
    if (!endsInSeparator(folder)) folder += static_cast<char>(fs::path::preferred_separator);
    return pathFromText(folder + name);
}

Report EditorSession::findLog(const std::string& name) const {
    fs::path path = logPath(name);
    if (isFile(path)) return {};
    return information("Log file not found.\r\n<" + pathText(path) + ">");
}

Report EditorSession::viewLog(const std::string& name) const {
    if (Report missing = findLog(name)) return missing;
    fs::path path = logPath(name);
    if (!openDocument(path)) return error("The log file could not be opened.\r\n<" + pathText(path) + ">");
    return {};
}

std::string EditorSession::deleteLogQuestion(const std::string& name) const {
    return "Delete log file?\r\n<" + pathText(logPath(name)) + ">";
}

Report EditorSession::deleteLog(const std::string& name) const {
    fs::path path = logPath(name);
    std::error_code failure;
    if (!fs::remove(path, failure) || failure)
        return error("The log file could not be deleted.\r\n<" + pathText(path) + ">\r\n" +
                     (failure ? failure.message() : std::string("No such file or directory")));
    return {};
}

// Tables

void EditorSession::showDefaultTable(int item) { shownTable = defaultFieldValues(item); }

// Two failures are kept apart: an exception means the file could not be read, while ok being false
// means the table's own text is damaged. shownTable is replaced in either case, so the grid has to
// be filled again afterwards.
Report EditorSession::loadTable(int item) {
    // A table that cannot be read is shown with its defaults, never with the
    // values of the table shown before.
    const FieldValues& defaults = defaultFieldValues(item);
    const std::string key = fieldKeyName(itemText(item));
    FieldParseResult loaded;
    try {
        loaded = loadFieldValues(currentFile, key, defaults);
    } catch (const IniFileError& failure) {
        shownTable = defaults;
        return error(failure.what());
    }
    if (!loaded.ok) {
        shownTable = defaults;
        return error("The table \"" + itemText(item) + "\" (" + key + ") in " + pathText(currentFile) +
                     " is damaged: " + loaded.error +
                     ".\nThe grid shows the table's default values; \"Set field values\" stores them.");
    }
    shownTable = loaded.values;
    return {};
}

Report EditorSession::storeTable(int item, const SquareTexts& squares) {
    // Every square is checked before anything changes.
    for (const std::string& square : squares)
        if (!isAllowedFieldText(square)) return error(NotAllowedFieldText);
    // The squares go to the file as typed (leading zeros and all); the border
    // comes from the table last shown.
    std::array<std::string, FieldCount> texts;
    // All entries start from the shown table, then the 64 squares overwrite theirs: square 0 goes
    // to index 21 and square 63 to index 98.
    for (int index = 0; index < FieldCount; ++index) texts[index] = std::to_string(shownTable[index]);
    for (int square = 0; square < BoardSquares; ++square) texts[mailboxIndex(square)] = squares[square];
    // Parsing the joined text turns the typed squares into the numbers tableEdited compares with,
    // while the file below gets the texts themselves.
    FieldParseResult stored = parseFieldValues(joinFieldTexts(texts));
    shownTable = stored.values;
    try {
        writeIniValue(currentFile, SettingsSection, fieldKeyName(itemText(item)), joinFieldTexts(texts));
    } catch (const IniFileError& failure) {
        return error(failure.what());
    }
    lastSave = savedStatus();
    return {};
}

// The reverse of the placing in storeTable; typed leading zeros are gone, since the texts are made
// from the numbers.
SquareTexts EditorSession::tableSquares() const {
    SquareTexts squares;
    for (int square = 0; square < BoardSquares; ++square)
        squares[square] = std::to_string(shownTable[mailboxIndex(square)]);
    return squares;
}
