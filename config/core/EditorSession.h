// The editor's logic, once for both faces: the settings folder, the active and
// the working settings file, the log name as read, and the table shown on the
// Positional tab as the whole mailbox table. Every step returns what went wrong
// as a Report, a sentence for a message box; the faces only show values and
// reports. Reads and writes the files of its folder; no global state.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FV.h"
#include "SettingsSchema.h"

// What a step has to tell the user; nothing when kind is None.
struct Report {
    enum class Kind { None, Information, Warning, Error };
    Kind kind = Kind::None;
    std::string text;

    explicit operator bool() const { return kind != Kind::None; }
};

// The squares of the board as the grid shows them: the top rank (rank 8)
// first, each rank from file a to file h.
constexpr int BoardSquares = 64;
using SquareTexts = std::array<std::string, BoardSquares>;

class EditorSession {
public:
    // folder holds the active settings file, the named settings and the log.
    explicit EditorSession(const std::filesystem::path& folder);

    const std::filesystem::path& folder() const { return settingsFolder; }
    const std::filesystem::path& mainFile() const { return activeFile; }
    const std::filesystem::path& workingFile() const { return currentFile; }
    // The folder as the status bar shows it, without a closing separator.
    std::string folderText() const;
    // The status bar's text: what the last save wrote, to which file, and
    // whether the engine reads that file; else the working setting's name.
    std::string statusText() const;

    // The Logfile value as last read or written, byte for byte; a face gives
    // it back unchanged when the user left the text it shows as it was.
    const std::string& logName() const { return logfileBytes; }

    // Settings

    // Reads the working file into values (one per settingDefs() entry) and the
    // table of tableItem into table(). A missing file changes no value. When
    // the file cannot be read, the table shows its defaults and the one report
    // says why.
    Report read(std::vector<SettingValue>& values, int tableItem);
    // Writes values into the working file; an empty log name becomes the
    // default, in values as well, so that the face shows what was written.
    // A log name the engine would cut writes nothing.
    Report write(std::vector<SettingValue>& values);
    // Nothing when the engine reads name as the editor shows it, else the
    // warning that refuses it.
    Report checkLogName(const std::string& name) const;

    // Unsaved edits

    // True when values differ from those last read or saved.
    bool valuesEdited(const std::vector<SettingValue>& values) const;
    // True when the grid's squares differ from the table last loaded or stored.
    bool tableEdited(const SquareTexts& squares) const;
    // True when the values or the grid's squares differ from what was last
    // read or saved.
    bool hasUnsavedEdits(const std::vector<SettingValue>& values, const SquareTexts& squares) const;
    // Saves what was edited: the table of tableItem when its squares changed,
    // then the values when they did, into the working file.
    Report saveEdits(std::vector<SettingValue>& values, int tableItem, const SquareTexts& squares);
    // The questions before edits would go: answered Save, Discard or Cancel.
    std::string unsavedQuestion() const;
    std::string unstoredTableQuestion(int item) const;

    // Named settings

    // True when a save must ask a name: the active file exists already.
    bool saveNeedsName() const;
    // Nothing when name may name a setting, else the warning that refuses it.
    Report checkSettingName(const std::string& name) const;
    // True when a named setting of that name exists (the active file's too).
    bool settingExists(const std::string& name) const;
    // True when a save under name would replace another setting than the
    // one being edited.
    bool asksToReplace(const std::string& name) const;
    // The name of the setting being edited.
    std::string workingName() const;
    std::string overwriteQuestion(const std::string& name) const;
    // Saves values under name (or into the active file when saveNeedsName() is
    // false and name is empty); a refused name writes nothing. A new file
    // takes the working file's tables with it.
    Report saveAs(const std::string& name, std::vector<SettingValue>& values);
    // Makes the named setting the working file and reads it.
    Report load(const std::string& name, std::vector<SettingValue>& values, int tableItem);
    // Copies the working file over the active one and says so; nothing to
    // copy when they are one.
    Report activate();
    // False for the active file and the working one, which stay.
    bool canDelete(const std::string& name) const;
    std::string deleteSettingQuestion(const std::string& name) const;
    // Removes a named setting's file.
    Report deleteSetting(const std::string& name);
    std::vector<std::string> namedSettings() const;

    // Log

    // The file the engine writes its log to for the name in the Logfile box:
    // an absolute name as it stands, else appended to the folder as typed
    // (so an empty box names the folder itself); blanks around it go, as
    // the engine skips them.
    std::filesystem::path logPath(const std::string& name) const;
    // Opens the log in the system's viewer; tells when there is none.
    Report viewLog(const std::string& name) const;
    // Nothing when the log exists, else the note that it was not found.
    Report findLog(const std::string& name) const;
    std::string deleteLogQuestion(const std::string& name) const;
    Report deleteLog(const std::string& name) const;

    // Tables

    // The table of item in the working file, or its defaults when the file
    // has none; a damaged table shows its defaults and says so.
    Report loadTable(int item);
    // Shows item's default values, reading nothing.
    void showDefaultTable(int item);
    // Stores the squares into the table of item and writes it to the working
    // file; the border comes from the table last shown. A square that is not a
    // value refuses the whole store and changes nothing.
    Report storeTable(int item, const SquareTexts& squares);
    // The whole mailbox table, border included, as last loaded or stored.
    const FieldValues& table() const { return shownTable; }
    // The squares of table() in the grid's order.
    SquareTexts tableSquares() const;

    // Opens a document for viewLog; the system's opener unless a test sets another.
    std::function<bool(const std::filesystem::path&)> openDocument;

private:
    std::filesystem::path namedFile(const std::string& name) const;
    Report writeTo(const std::filesystem::path& file, std::vector<SettingValue>& values);
    std::string savedStatus() const;

    std::filesystem::path settingsFolder;
    std::filesystem::path activeFile;
    std::filesystem::path currentFile;
    std::string logfileBytes;
    std::vector<SettingValue> savedValues;
    std::string lastSave;    // the status after a save, until another file is read
    FieldValues shownTable;  // of the first item until a table is loaded
};

// Mailbox index of the grid's square (the first is a8, the last h1).
constexpr int mailboxIndex(int square) { return 10 * (square / 8 + 2) + square % 8 + 1; }
