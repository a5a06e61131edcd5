#include "EditorSession.h"

#include "FieldTable.h"
#include "IniFile.h"
#include "NamedSettings.h"
#include "PathText.h"
#include "ShellOpen.h"

namespace fs = std::filesystem;

namespace {

const char* const NotAllowedFieldText = "There is a not allowed field value!";

Report error(std::string text) { return {Report::Kind::Error, std::move(text)}; }
Report information(std::string text) { return {Report::Kind::Information, std::move(text)}; }

bool endsInSeparator(const std::string& text) {
    return !text.empty() && (text.back() == '/' || text.back() == static_cast<char>(fs::path::preferred_separator));
}

const std::string& itemText(int item) { return fieldTableItems()[static_cast<std::size_t>(item)]; }

std::size_t logfileIndex() { return static_cast<std::size_t>(findSettingDef("Logfile") - settingDefs().data()); }

bool isFile(const fs::path& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

}  // namespace

EditorSession::EditorSession(const fs::path& folder)
    : openDocument(shellOpenDocument),
      settingsFolder(folder),
      activeFile(folder / MainSettingsFileName),
      currentFile(activeFile),
      shownTable(defaultFieldValues(0)) {}

std::string EditorSession::folderText() const {
    std::string text = pathText(settingsFolder);
    if (text.size() > 1 && endsInSeparator(text)) text.pop_back();
    return text;
}

std::string EditorSession::statusText() const { return workingSettingStatus(currentFile); }

fs::path EditorSession::namedFile(const std::string& name) const {
    return settingsFolder / pathFromText(name + SettingFileSuffix);
}

// Settings

Report EditorSession::read(std::vector<SettingValue>& values, int tableItem) {
    std::error_code ignored;
    if (fs::exists(currentFile, ignored)) {
        try {
            IniFile file(currentFile);
            readSettingValues(file, values);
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

Report EditorSession::write(std::vector<SettingValue>& values) {
    Report report;
    try {
        IniFile file(currentFile);
        writeSettingValues(file, values);
    } catch (const IniFileError& failure) {
        report = error(failure.what());
    }
    logfileBytes = values[logfileIndex()].text;
    return report;
}

// Named settings

bool EditorSession::saveNeedsName() const { return isFile(activeFile); }

Report EditorSession::checkSettingName(const std::string& name) const {
    // The name becomes a file name in the folder and must not lead anywhere else.
    if (isAllowedSettingName(name)) return {};
    return {Report::Kind::Warning, "\"" + name +
                                       "\" cannot be used as a setting name.\n"
                                       "A name may not contain \"/\", \"\\\", \"..\" or control characters."};
}

Report EditorSession::saveAs(const std::string& name, std::vector<SettingValue>& values) {
    if (saveNeedsName()) {
        if (Report refused = checkSettingName(name)) return refused;
        currentFile = namedFile(name);
    } else {
        currentFile = activeFile;
    }
    return write(values);
}

Report EditorSession::load(const std::string& name, std::vector<SettingValue>& values, int tableItem) {
    currentFile = namedFile(name);
    return read(values, tableItem);
}

Report EditorSession::activate() {
    if (currentFile == activeFile) return {};
    std::string failure = copySettingFile(currentFile, activeFile);
    if (!failure.empty()) return error(failure);
    return {};
}

Report EditorSession::deleteSetting(const std::string& name) {
    std::error_code failure;
    if (!fs::remove(namedFile(name), failure) || failure)
        return error("The setting \"" + name + "\" could not be deleted: " +
                     (failure ? failure.message() : std::string("there is no such file")) + ".");
    return {};
}

std::vector<std::string> EditorSession::namedSettings() const { return listNamedSettings(settingsFolder); }

// Log

fs::path EditorSession::logPath(const std::string& name) const {
    fs::path typed = pathFromText(name);
    if (typed.is_absolute()) return typed;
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
    for (int index = 0; index < FieldCount; ++index) texts[index] = std::to_string(shownTable[index]);
    for (int square = 0; square < BoardSquares; ++square) texts[mailboxIndex(square)] = squares[square];
    FieldParseResult stored = parseFieldValues(joinFieldTexts(texts));
    shownTable = stored.values;
    try {
        writeIniValue(currentFile, SettingsSection, fieldKeyName(itemText(item)), joinFieldTexts(texts));
    } catch (const IniFileError& failure) {
        return error(failure.what());
    }
    return {};
}

SquareTexts EditorSession::tableSquares() const {
    SquareTexts squares;
    for (int square = 0; square < BoardSquares; ++square)
        squares[square] = std::to_string(shownTable[mailboxIndex(square)]);
    return squares;
}
