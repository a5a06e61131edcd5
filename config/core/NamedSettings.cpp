/*
 * Works on settings as files in a folder, and turns file names into setting names by cutting the
 * suffix. settingNameProblem holds all the rules for a typed name, and isAllowedSettingName merely
 * asks whether it found nothing. Copying goes through readFileBytes and replaceFileBytes, whose
 * reasons end up in the returned sentence.
 */
#include "NamedSettings.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

#include "FileBytes.h"
#include "PathText.h"

namespace fs = std::filesystem;

std::string settingName(const fs::path& file) {
    std::string name = pathText(file.filename());
    // Only one suffix is cut, and only in this exact case: "a.cfg.cfg" gives "a.cfg".
    if (name.ends_with(SettingFileSuffix)) name.resize(name.size() - SettingFileSuffix.size());
    return name;
}

std::string workingSettingStatus(const fs::path& file) { return "Working on setting: " + settingName(file); }

std::vector<std::string> listNamedSettings(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // The calls with an error code do not throw for a folder that cannot be read; the list then
    // holds what was found so far, or nothing.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string fileName = pathText(it->path().filename());
        if (!fileName.ends_with(SettingFileSuffix) || fileName.size() == SettingFileSuffix.size()) continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        names.push_back(settingName(it->path()));
    }
    auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        std::string la = lower(a);
        std::string lb = lower(b);
        // Names that differ only in case, such as "Test" and "test", fall back to the exact
        // comparison, which keeps their order fixed.
        return la != lb ? la < lb : a < b;
    });
    return names;
}

std::string settingNameProblem(const std::string& name) {
    if (name.empty()) return "it is empty";
    std::vector<std::string> found;
    // Keeps each finding once, in order of first appearance, so "a::b" names the colon a single
    // time.
    auto note = [&](const std::string& part) {
        if (std::find(found.begin(), found.end(), part) == found.end()) found.push_back(part);
    };
    for (char c : name) {
        // Unsigned, so that bytes of UTF-8 letters count as 0x80 and above, not as negative values
        // below 0x20.
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f)
            note("control characters");
        else if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos)
            note(std::string{'"', c, '"'});
    }
    if (name.find("..") != std::string::npos) note("\"..\"");
    if (!found.empty()) {
        std::string text = "it contains " + found.front();
        for (std::size_t i = 1; i < found.size(); ++i) {
            // The last part is joined by "and", those before it by commas: three findings read "x,
            // y and z".
            text += i + 1 == found.size() ? " and " : ", ";
            text += found[i];
        }
        return text;
    }
    if (name.back() == '.' || name.back() == ' ') return "Windows drops a dot or a blank at the end of a file name";
    // Only the part before the first dot counts, in capitals and without trailing blanks:
    // "con.old" is refused as CON, while "lpt10" passes.
    std::string device = name.substr(0, name.find('.'));
    for (char& c : device) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    while (!device.empty() && device.back() == ' ') device.pop_back();
    static const std::set<std::string> devices = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                                  "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                                  "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    if (devices.contains(device)) return "Windows keeps the name " + device + " for a device";
    return "";
}

bool isAllowedSettingName(const std::string& name) { return settingNameProblem(name).empty(); }

std::string copySettingFile(const fs::path& from, const fs::path& to) {
    std::error_code error;
    // equivalent compares the files themselves, not the paths, so two spellings of one file also
    // count as the same. A target that does not exist yet skips the test.
    if (fs::exists(to, error) && fs::equivalent(from, to, error)) return "";
    // Read whole and saved like any settings file, so that a failure leaves
    // the active file as it was.
    std::string content;
    std::string reason = readFileBytes(from, content);
    if (reason.empty()) reason = replaceFileBytes(to, content);
    if (!reason.empty()) return "Could not copy " + pathText(from) + " to " + pathText(to) + ": " + reason;
    return "";
}
