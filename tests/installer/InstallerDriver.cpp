// Steps a user's way through the Windows setup or uninstall wizard: starts the
// program, and for each page of its window prints the page's texts (and the
// state of its check boxes) and clicks the default button (Next, Install,
// Finish), until the wizard closes. Message boxes on the way are printed and
// answered as the arguments say; any other box fails the run. The caller
// judges the texts (scripts/test_windows_installer.sh).
//   InstallerDriver PROGRAM [ARGUMENTS] [--answer TEXT=BUTTON]... [--pause]
//   InstallerDriver --wait-window CLASS | --wait-gone CLASS | --close CLASS
//     (waits until a window of that class shows, or none is left; asks it to
//     close)
//     --answer  a box whose text holds TEXT is answered with the button of that
//               ID (1 OK, 2 Cancel, 4 Retry, 6 Yes, 7 No)
//     --pause   after printing each page or box, waits for a line on standard
//               input (time for a screenshot)
//     --uncheck TEXT  clears the check box with that text before going on
// Ends with 0 once the wizard's window has closed, 1 when a page or a box does
// not come or cannot be answered; its last line is "driver: done" and the code.
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "GuiDriver.h"

namespace {

std::wstring classOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

std::string narrow(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
    return out;
}

// One line per text: line ends inside a text become " | ".
std::string oneLine(const std::wstring& text) {
    std::string line;
    for (char c : narrow(text)) {
        if (c == '\r') continue;
        line += c == '\n' ? std::string(" | ") : std::string(1, c);
    }
    return line;
}

std::vector<HWND> children(HWND parent) {
    std::vector<HWND> found;
    EnumChildWindows(
        parent,
        [](HWND window, LPARAM data) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

bool isCheckBox(HWND window) {
    if (classOf(window) != L"Button") return false;
    const LONG type = GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

// The wizard's own page: the visible dialog inside its window.
HWND currentPage(HWND wizard) {
    for (HWND child : children(wizard))
        if (GetParent(child) == wizard && classOf(child) == L"#32770" && IsWindowVisible(child)) return child;
    return nullptr;
}

struct Answer {
    std::wstring text;
    int button;
};

struct Options {
    std::wstring program;
    std::wstring arguments;
    std::vector<Answer> answers;
    std::vector<std::wstring> uncheck;
    bool pause = false;
};

void waitForCaller(const Options& options) {
    std::cout.flush();
    if (!options.pause) return;
    std::string line;
    std::getline(std::cin, line);
}

void printPage(HWND wizard, HWND page, int number) {
    std::cout << "page " << number << "\n";
    std::cout << "  title: " << oneLine(textOf(wizard)) << "\n";
    // The header above the page is the wizard's, the rest the page's.
    for (HWND parent : {wizard, page}) {
        for (HWND child : children(parent)) {
            if (!IsWindowVisible(child) || (parent == wizard && GetParent(child) != wizard)) continue;
            const std::wstring kind = classOf(child);
            if (kind == L"#32770") continue;
            std::wstring text = textOf(child);
            // A picture's static holds its resource number, not a text.
            if (text.empty() || text[0] == 0xFFFF) continue;
            std::string label = narrow(kind);
            if (isCheckBox(child))
                label = SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED ? "check[x]" : "check[ ]";
            std::cout << "  " << label << ": " << oneLine(text) << "\n";
        }
    }
}

// The visible texts and check states of a page, joined.
std::string pageTexts(HWND page) {
    std::string texts;
    for (HWND child : children(page)) {
        if (!IsWindowVisible(child)) continue;
        const std::wstring text = textOf(child);
        if (text.empty() || text[0] == 0xFFFF) continue;
        texts += oneLine(text) + (isCheckBox(child) && SendMessageW(child, BM_GETCHECK, 0, 0) ? "[x]" : "") + "\n";
    }
    return texts;
}

// A box of the program's over the wizard, or null.
HWND openBox(const EditorProcess& process, HWND wizard) {
    for (HWND window : process.topWindows())
        if (window != wizard && classOf(window) == L"#32770") return window;
    return nullptr;
}

bool answerBox(const Options& options, HWND box) {
    const std::wstring text = boxText(box);
    std::cout << "box: " << oneLine(text) << "\n";
    waitForCaller(options);
    for (const Answer& answer : options.answers) {
        if (text.find(answer.text) == std::wstring::npos) continue;
        std::cout << "answered " << answer.button << "\n";
        pressDialogButton(box, answer.button);
        return waitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); });
    }
    std::cout << "no answer given for this box\n";
    return false;
}

int run(const Options& options) {
    EditorProcess process(options.program, options.arguments);
    if (!process.started()) {
        std::cout << "cannot start " << narrow(options.program) << "\n";
        return 1;
    }
    HWND wizard = nullptr;
    if (!waitUntil([&] {
            for (HWND window : process.topWindows())
                if (classOf(window) == L"#32770" && currentPage(window) != nullptr) wizard = window;
            return wizard != nullptr;
        })) {
        std::cout << "no wizard window\n";
        return 1;
    }
    HWND shown = nullptr;
    std::string lastSeen;
    for (int number = 1;; ++number) {
        HWND page = nullptr;
        HWND next = nullptr;
        // The next page, with its default button ready (the progress page
        // enables it once the work is done); boxes are answered meanwhile.
        const bool ready = waitUntil([&] {
            if (!IsWindow(wizard)) return true;
            if (HWND box = openBox(process, wizard)) {
                if (!answerBox(options, box)) return true;
            }
            page = currentPage(wizard);
            next = GetDlgItem(wizard, IDOK);
            if (page == nullptr || page == shown || next == nullptr || !IsWindowEnabled(next) ||
                !IsWindowVisible(next) || openBox(process, wizard) != nullptr)
                return false;
            // A page fills its controls after it shows: it is read once they
            // hold texts and have stopped changing.
            const std::string seen = pageTexts(page);
            if (seen.empty() || seen != lastSeen) {
                lastSeen = seen;
                return false;
            }
            return true;
        });
        if (!IsWindow(wizard)) break;
        if (HWND box = openBox(process, wizard)) {
            std::cout << "left at a box: " << oneLine(boxText(box)) << "\n";
            return 1;
        }
        if (!ready) {
            std::cout << "page " << number << " did not come\n";
            return 1;
        }
        shown = page;
        for (HWND child : children(page))
            for (const std::wstring& text : options.uncheck)
                if (isCheckBox(child) && textOf(child) == text) SendMessageW(child, BM_SETCHECK, BST_UNCHECKED, 0);
        printPage(wizard, page, number);
        std::cout << "  button: " << oneLine(textOf(next)) << "\n";
        waitForCaller(options);
        PostMessageW(wizard, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(next));
    }
    std::cout << "closed\n";
    if (!process.waitForExit()) {
        std::cout << "the program did not end\n";
        return 1;
    }
    std::cout << "exit code " << process.exitCode() << "\n";
    return 0;
}

// Waits for a top-level window of that class to show (or, gone, to be none).
int waitForWindow(const std::wstring& windowClass, bool gone) {
    const bool met = waitUntil([&] {
        HWND found = FindWindowW(windowClass.c_str(), nullptr);
        return gone ? found == nullptr : found != nullptr && IsWindowVisible(found);
    });
    std::cout << (met ? "" : "no ") << (gone ? "window gone: " : "window shown: ") << narrow(windowClass) << "\n";
    return met ? 0 : 1;
}

int finish(int code) {
    std::cout << "driver: done " << code << std::endl;
    return code;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && (std::wstring(argv[1]) == L"--wait-window" || std::wstring(argv[1]) == L"--wait-gone"))
        return finish(waitForWindow(argv[2], std::wstring(argv[1]) == L"--wait-gone"));
    if (argc == 3 && std::wstring(argv[1]) == L"--close") {
        HWND window = FindWindowW(argv[2], nullptr);
        if (window != nullptr) PostMessageW(window, WM_CLOSE, 0, 0);
        return finish(window != nullptr ? 0 : 1);
    }
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::wstring word = argv[i];
        if (word == L"--answer" && i + 1 < argc) {
            const std::wstring answer = argv[++i];
            const std::size_t equals = answer.rfind(L'=');
            if (equals == std::wstring::npos) return 2;
            options.answers.push_back({answer.substr(0, equals), std::stoi(answer.substr(equals + 1))});
        } else if (word == L"--uncheck" && i + 1 < argc) {
            options.uncheck.push_back(argv[++i]);
        } else if (word == L"--pause") {
            options.pause = true;
        } else if (options.program.empty()) {
            options.program = word;
        } else {
            options.arguments += (options.arguments.empty() ? L"" : L" ") + word;
        }
    }
    if (options.program.empty()) {
        std::cerr
            << "Usage: InstallerDriver PROGRAM [ARGUMENTS] [--answer TEXT=BUTTON]... [--uncheck TEXT] [--pause]\n";
        return 2;
    }
    return finish(run(options));
}
