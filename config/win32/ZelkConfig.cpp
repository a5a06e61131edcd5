// The entry of the Windows editor ZelkConfig.exe: one copy per user, then the
// main window (with its load dialog) on the settings folder until it closes.
//   ZelkConfig.exe [FOLDER]    edit FOLDER\Zelk.cfg and the named settings there
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <optional>

#include "ControlIds.h"
#include "MainWindow.h"
#include "SettingsFolder.h"
#include "SingleInstance.h"
#include "VersionInfo.h"
#include "WinCommon.h"

namespace {

const wchar_t* const Usage =
    L"Usage: ZelkConfig [FOLDER]\n\n"
    L"Edits the Zelk chess engine's settings file FOLDER\\Zelk.cfg and the named settings beside it. "
    L"Without FOLDER: the program's own folder when a file can be made there, else %APPDATA%\\Zelk.";

std::wstring programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/"));
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::optional<std::filesystem::path> named;
    for (int i = 1; arguments && i < count; ++i) {
        std::wstring argument = arguments[i];
        if (argument == L"--help" || argument == L"-h" || argument == L"/?" || argument == L"--version") {
            showBox(nullptr,
                    argument == L"--version" ? std::wstring(ToolTitle) + L" " + wideFromUtf8(versionText())
                                             : std::wstring(Usage),
                    MB_OK | MB_ICONINFORMATION);
            return 0;
        }
    }
    if (count > 2) {
        showBox(nullptr, Usage, MB_OK | MB_ICONERROR);
        return 2;
    }
    if (count == 2) named = pathFromWide(arguments[1]);
    LocalFree(arguments);

    // Before any window exists: a second copy brings the running one's window
    // forward and ends, leaving its edits as they are.
    SingleInstance instance;
    if (instance.state() == SingleInstance::State::HeldElsewhere) {
        if (HWND running = FindWindowW(ZELK_MAIN_CLASS, nullptr)) {
            if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
            SetForegroundWindow(GetLastActivePopup(running));
        }
        return 0;
    }

    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS |
                                                       ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    SettingsFolderChoice choice = chooseSettingsFolder(named, pathFromWide(programFolder()));
    if (!choice.error.empty()) {
        showBox(nullptr, wideFromUtf8(choice.error), MB_OK | MB_ICONERROR);
        return 1;
    }

    HWND window = createMainWindow(wideFromPath(choice.folder));
    if (!window) return 1;
    showMainWindow(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (mainWindowKey(message)) continue;
        // Tab and the mnemonics move between the controls of the window.
        if (IsDialogMessageW(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
