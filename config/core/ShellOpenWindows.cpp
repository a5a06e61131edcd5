#include "ShellOpen.h"

#include <windows.h>
#include <shellapi.h>

#include "WindowsText.h"

namespace {

// ShellExecuteW's result is above the range of its error codes on success.
bool shellOpen(const wchar_t* target) {
    HINSTANCE result = ShellExecuteW(nullptr, L"open", target, nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace

bool shellOpenDocument(const std::filesystem::path& file) { return shellOpen(file.c_str()); }

bool shellOpenWebAddress(const std::string& address) { return shellOpen(wideText(address).c_str()); }
