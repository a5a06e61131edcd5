/*
 * Turns setting files into names and back into lists: a setting is a file ending in
 * SettingFileSuffix, and its name is the file name without it. The list and the status line both
 * take names from settingName, so they agree. Copying reports success as an empty string and
 * failure as a sentence; no state is kept between calls.
 */
#include "NamedSettings.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "FileBytes.h"
#include "PathText.h"

namespace fs = std::filesystem;

std::string settingName(const fs::path& file)
{
    std::string name = pathText(file.filename());
    if (name.ends_with(SettingFileSuffix))
        name.resize(name.size() - SettingFileSuffix.size());
    return name;
}

std::string workingSettingStatus(const fs::path& file)
{
    return "Working on setting: " + settingName(file);
}

std::vector<std::string> listNamedSettings(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened gives an empty list; an error midway ends the loop and keeps
    // the names found so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string fileName = pathText(it->path().filename());
        // A file called just the suffix would give an empty name.
        if (!fileName.ends_with(SettingFileSuffix) || fileName.size() == SettingFileSuffix.size())
            continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        names.push_back(settingName(it->path()));
    }
    auto lower = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        std::string la = lower(a);
        std::string lb = lower(b);
        // Names differing only in case fall back to byte order, so "Blitz" comes before "blitz" on
        // every run.
        return la != lb ? la < lb : a < b;
    });
    return names;
}

bool isAllowedSettingName(const std::string& name)
{
    // Two dots are refused anywhere, even in "a..b".
    if (name.empty() || name.find("..") != std::string::npos)
        return false;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f)
            return false;
    }
    return true;
}

std::string copySettingFile(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    if (fs::exists(to, error) && fs::equivalent(from, to, error))
        return "";
    const std::string failure = "Could not copy " + pathText(from) + " to " + pathText(to) + ": ";
    // Read whole and written over the old content, as a copy does; the
    // copy_file of MinGW's C++ library refuses to overwrite an existing file.
    std::string content;
    // Read before the target is opened, since opening truncates it: an unreadable source leaves
    // the target as it was.
    std::string reason = readFileBytes(from, content);
    if (!reason.empty())
        return failure + reason;
    std::ofstream file(to, std::ios::binary | std::ios::trunc);
    if (!file)
        return failure + "the file cannot be opened for writing";
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Pushes buffered bytes out now, so that a full disk shows in the check below.
    file.flush();
    if (!file)
        return failure + "the file cannot be written";
    return "";
}
