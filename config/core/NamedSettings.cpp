#include "NamedSettings.h"

#include <algorithm>
#include <cctype>

#include "FileBytes.h"
#include "PathText.h"

namespace fs = std::filesystem;

std::string settingName(const fs::path& file) {
    std::string name = pathText(file.filename());
    if (name.ends_with(SettingFileSuffix)) name.resize(name.size() - SettingFileSuffix.size());
    return name;
}

std::string workingSettingStatus(const fs::path& file) { return "Working on setting: " + settingName(file); }

std::vector<std::string> listNamedSettings(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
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
        return la != lb ? la < lb : a < b;
    });
    return names;
}

bool isAllowedSettingName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

std::string copySettingFile(const fs::path& from, const fs::path& to) {
    std::error_code error;
    if (fs::exists(to, error) && fs::equivalent(from, to, error)) return "";
    // Read whole and saved like any settings file, so that a failure leaves
    // the active file as it was.
    std::string content;
    std::string reason = readFileBytes(from, content);
    if (reason.empty()) reason = replaceFileBytes(to, content);
    if (!reason.empty()) return "Could not copy " + pathText(from) + " to " + pathText(to) + ": " + reason;
    return "";
}
