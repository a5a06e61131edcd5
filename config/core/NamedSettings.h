// Named settings: further settings files in the program's folder, each named
// after the setting with ".cfg" appended. Listing them, naming them, checking
// a name typed for saving, and making one the active file. No global state.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

inline const std::string SettingFileSuffix = ".cfg";
inline const std::string MainSettingsFileName = "Zelk.cfg";

// The setting's name of a settings file: its file name without folder and
// without the ".cfg" ending, so that the name leads back to the same file.
std::string settingName(const std::filesystem::path& file);

// The status bar text for the working settings file.
std::string workingSettingStatus(const std::filesystem::path& file);

// The names of the regular files (or links to them) in folder whose names end
// in ".cfg", hidden ones included, in alphabetical order ignoring case.
// Directories and other entries are left out, and so is a file named ".cfg"
// alone, which has no name to show.
std::vector<std::string> listNamedSettings(const std::filesystem::path& folder);

// A name typed for saving must name a file inside the program's folder that
// both systems can make and list: no path separator, no "..", no control
// character, none of the characters Windows refuses in a file name, no name
// Windows keeps for a device ("con", "lpt1"), no dot or blank at the end.
bool isAllowedSettingName(const std::string& name);

// Why name is refused, as the end of a sentence that begins with the name
// ("it contains \":\" and \"?\""); empty when it is allowed.
std::string settingNameProblem(const std::string& name);

// Copies the named setting over the active file, replacing its whole content
// the way a save does (a failure leaves the old file). Returns an empty text on
// success, else a sentence fit for an error box. Copying a file onto itself
// does nothing and succeeds.
std::string copySettingFile(const std::filesystem::path& from, const std::filesystem::path& to);
