#include "TestEnvironment.h"

#include <cstdlib>

#include <windows.h>

#include "WindowsText.h"

OpenFileShape openFileShape(std::intptr_t file) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(reinterpret_cast<HANDLE>(file), &size)) return {};
    return {false, static_cast<long long>(size.QuadPart)};
}

bool savesSyncTheFolder() { return false; }

// The C runtime's copy of the environment, which the core reads with _wgetenv;
// _wputenv_s also passes the change on to the process's own.
std::optional<std::string> environmentValue(const char* name) {
    const wchar_t* value = _wgetenv(wideText(name).c_str());
    return value ? std::optional<std::string>(utf8Text(value)) : std::nullopt;
}

void setEnvironmentValue(const char* name, const std::optional<std::string>& value) {
    // An empty value removes the variable.
    _wputenv_s(wideText(name).c_str(), value ? wideText(*value).c_str() : L"");
}
