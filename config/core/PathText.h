// Paths as text and back: UTF-8 on every system, so that a folder or file name
// in any script travels whole through messages, setting names and the status
// bar. On Linux the bytes of a name are kept as they are, whatever they encode.
// No state.
#pragma once

#include <filesystem>
#include <string>

// The path as UTF-8 text (on Linux: its bytes unchanged).
inline std::string pathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The path a UTF-8 text names (on Linux: those bytes).
inline std::filesystem::path pathFromText(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}
