/*
 * Settles the folder in a fixed order, returning as soon as a step has an answer. A failure comes
 * back as a sentence beside an empty folder.
 */
#include "SettingsFolder.h"

#include "PathText.h"

namespace fs = std::filesystem;

SettingsFolderChoice chooseSettingsFolder(const std::optional<fs::path>& named, const fs::path& programFolder) {
    std::error_code error;
    if (named) {
        fs::path folder = fs::absolute(*named, error);
        if (error || !fs::is_directory(folder, error)) return {{}, "There is no folder " + pathText(*named) + "."};
        // Normalised by its text alone, "/a/b/../c" becoming "/a/c".
        return {folder.lexically_normal(), ""};
    }
    if (!isPackageFolder(programFolder) && isWritableFolder(programFolder)) return {programFolder, ""};

    fs::path user = userSettingsFolder();
    if (user.empty())
        return {{},
                "The program's folder " + pathText(programFolder) +
                    " is not one to work in and no configuration folder is known (" + missingUserFolderReason() + ")."};
    // Making a folder that already exists is no error, so the error code is tested and not the
    // returned bool.
    fs::create_directories(user, error);
    if (error) return {{}, "The settings folder " + pathText(user) + " cannot be made: " + error.message() + "."};
    return {user, ""};
}
