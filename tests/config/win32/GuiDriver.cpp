/*
 * Drives another program's windows from outside: it starts the process, polls until a window
 * shows, sends or posts messages to the controls and reads the answers back. Messages whose answer
 * is needed go through sendTo, which waits; clicks and keys are posted, so their effect may come
 * later and has to be waited for. A pointer in a list view, tab or status bar message must be
 * valid in the other program, so those helpers put the data in a RemoteBuffer, send the message
 * and copy the result back. A RemoteBuffer refers to its EditorProcess, which must outlive it.
 */
#include "GuiDriver.h"

#include <commctrl.h>

#include "ControlIds.h"

namespace {

constexpr DWORD PollMs = 50;
constexpr UINT SendLimitMs = 30000;

std::wstring className(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// A buffer in the program's memory for one message.
class RemoteBuffer {
public:
    RemoteBuffer(const EditorProcess& process, std::size_t size) : process(process), remote(process.allocate(size)) {}
    ~RemoteBuffer() { process.release(remote); }
    template <class T>
    T* at(std::size_t offset = 0) const {
        // The offset counts bytes, not elements of T. The address belongs to the other program and
        // must not be dereferenced here, just passed on in a message or to read and write.
        return reinterpret_cast<T*>(static_cast<char*>(remote) + offset);
    }

    const EditorProcess& process;
    void* remote;
};

// The rectangle a control writes, for a message that takes an index and the
// address of a RECT, into the editor's memory.
RECT remoteRect(const EditorProcess& process, HWND control, UINT message, int index) {
    RemoteBuffer buffer(process, sizeof(RECT));
    RECT rect{};
    sendTo(control, message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.remote));
    process.read(buffer.remote, &rect, sizeof rect);
    return rect;
}

}  // namespace

LRESULT sendTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Starts at 0, so a message that times out returns 0, which a caller cannot tell from a real
    // answer of 0.
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, SendLimitMs, &result);
    return static_cast<LRESULT>(result);
}

bool waitUntil(const std::function<bool()>& ready, DWORD limitMs) {
    DWORD start = GetTickCount();
    for (;;) {
        // The condition is tried before the clock, so it is tested at least once even with a limit
        // of 0.
        if (ready()) return true;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // it gives 32.
        if (GetTickCount() - start > limitMs) return false;
        Sleep(PollMs);
    }
}

EditorProcess::EditorProcess(const std::wstring& program, const std::wstring& arguments) {
    // Wine maps the Unix root to drive Z:.
    std::wstring path = program;
    // "/tmp/a.exe" becomes "Z:\tmp\a.exe"; a path that does not begin with a slash is used as it
    // is.
    if (!path.empty() && path[0] == L'/') {
        for (wchar_t& c : path)
            if (c == L'/') c = L'\\';
        path = L"Z:" + path;
    }
    // The quotes keep a path with spaces together as the program's first argument.
    std::wstring commandLine = L"\"" + path + L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant. On failure info is cleared, which makes started() false and lets the methods that
    // test hProcess skip their work.
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        info = {};
}

EditorProcess::~EditorProcess() {
    // Has to come before the handles are closed, since it needs the process handle.
    kill();
    if (info.hProcess) {
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
    }
}

bool EditorProcess::waitForExit(DWORD limitMs) {
    return info.hProcess && WaitForSingleObject(info.hProcess, limitMs) == WAIT_OBJECT_0;
}

DWORD EditorProcess::exitCode() const {
    // Also the result for a program that never started or is still running, so wait for the exit
    // first.
    DWORD code = STILL_ACTIVE;
    if (info.hProcess) GetExitCodeProcess(info.hProcess, &code);
    return code;
}

void EditorProcess::kill() {
    // Waiting for 0 ms just asks whether the process still runs; a timeout means it does.
    if (info.hProcess && WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(info.hProcess, 1);
        // TerminateProcess returns before the process is gone, so this waits until it has really
        // ended.
        WaitForSingleObject(info.hProcess, 30000);
    }
}

std::vector<HWND> EditorProcess::topWindows() const {
    // The callback must be a plain function pointer and cannot capture anything, so the search and
    // its results travel through the LPARAM.
    struct Search {
        DWORD process;
        std::vector<HWND> found;
    } search{info.dwProcessId, {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == search.process && IsWindowVisible(window)) search.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND EditorProcess::topWindow(const std::wstring& windowClass, const std::wstring& title) const {
    // The title is asked for after the class has matched, so windows of other classes get no
    // message.
    for (HWND window : topWindows())
        if (className(window) == windowClass && (title.empty() || textOf(window) == title)) return window;
    return nullptr;
}

HWND EditorProcess::waitForMainWindow() {
    HWND found = nullptr;
    // The assignment inside the condition keeps the last search result, so found is still null
    // when the wait runs out.
    waitUntil([&] { return (found = topWindow(ZELK_MAIN_CLASS)) != nullptr; });
    return found;
}

HWND EditorProcess::waitForDialog(const std::wstring& title) {
    HWND found = nullptr;
    waitUntil([&] { return (found = topWindow(L"#32770", title)) != nullptr; });
    return found;
}

void* EditorProcess::allocate(std::size_t size) const {
    return VirtualAllocEx(info.hProcess, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void EditorProcess::release(void* remote) const {
    // MEM_RELEASE frees the whole block and requires a size of 0.
    if (remote) VirtualFreeEx(info.hProcess, remote, 0, MEM_RELEASE);
}

bool EditorProcess::write(void* remote, const void* data, std::size_t size) const {
    return WriteProcessMemory(info.hProcess, remote, data, size, nullptr);
}

bool EditorProcess::read(const void* remote, void* data, std::size_t size) const {
    return ReadProcessMemory(info.hProcess, remote, data, size, nullptr);
}

HWND control(HWND parent, int id) {
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    // Visits nested children too, where GetDlgItem looks at direct children alone. Returning FALSE
    // ends the search at the first match.
    EnumChildWindows(
        parent,
        [](HWND window, LPARAM data) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(data);
            if (GetDlgCtrlID(window) != search.id) return TRUE;
            search.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring textOf(HWND window) {
    // WM_GETTEXT is carried between programs by the system.
    wchar_t text[4096] = {};
    // The size includes the terminator, so a text longer than 4095 characters is cut.
    sendTo(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
    return text;
}

void setText(HWND window, const std::wstring& text) {
    sendTo(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void clickButton(HWND button) {
    PostMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

void clickAt(HWND window, POINT point, bool doubleClick) {
    // The point is relative to the window's client area, as the rectangles from tabRect and
    // listViewCellRect are.
    LPARAM where = MAKELPARAM(point.x, point.y);
    if (doubleClick) {
        // Just the second press of a double click and its release are posted, without the single
        // click that comes before it from a real mouse.
        PostMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, where);
        PostMessageW(window, WM_LBUTTONUP, 0, where);
        return;
    }
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostMessageW(window, WM_LBUTTONUP, 0, where);
}

void typeChars(HWND window, const std::wstring& text) {
    // Posts finished characters with a repeat count of 1 and no key-down messages, so keys that
    // give no character cannot be sent this way.
    for (wchar_t c : text) PostMessageW(window, WM_CHAR, c, 1);
}

std::wstring boxText(HWND box) {
    struct Texts {
        std::wstring joined;
    } texts;
    EnumChildWindows(
        box,
        [](HWND window, LPARAM data) -> BOOL {
            auto& texts = *reinterpret_cast<Texts*>(data);
            if (className(window) == L"Static") {
                std::wstring text = textOf(window);
                // Skips static controls without text, such as one that shows an icon, so they add
                // no blank line.
                if (!text.empty()) {
                    if (!texts.joined.empty()) texts.joined += L'\n';
                    texts.joined += text;
                }
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts.joined;
}

void pressDialogButton(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

std::wstring listViewText(const EditorProcess& process, HWND listView, int row, int column) {
    constexpr int Chars = 256;
    // One block holds the LVITEMW followed by room for 256 characters. The struct is copied byte
    // for byte, so this driver and the editor need the same pointer size.
    RemoteBuffer buffer(process, sizeof(LVITEMW) + Chars * sizeof(wchar_t));
    LVITEMW item{};
    item.iSubItem = column;
    // Must be the address inside the editor, set before the struct is copied over, because the
    // list view writes the text there.
    item.pszText = buffer.at<wchar_t>(sizeof(LVITEMW));
    item.cchTextMax = Chars;
    process.write(buffer.remote, &item, sizeof item);
    sendTo(listView, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(buffer.remote));
    wchar_t text[Chars] = {};
    process.read(item.pszText, text, sizeof text);
    // Ends the text even if the copied characters hold no terminator.
    text[Chars - 1] = L'\0';
    return text;
}

RECT listViewCellRect(const EditorProcess& process, HWND listView, int row, int column) {
    RemoteBuffer buffer(process, sizeof(RECT));
    // The message takes its input in the RECT it later fills: left says which rectangle is wanted
    // and top holds the column.
    RECT cell{LVIR_BOUNDS, column, 0, 0};
    process.write(buffer.remote, &cell, sizeof cell);
    sendTo(listView, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(buffer.remote));
    process.read(buffer.remote, &cell, sizeof cell);
    return cell;
}

std::wstring statusText(const EditorProcess& process, HWND statusBar, int part) {
    constexpr int Chars = 1024;
    LRESULT length = LOWORD(sendTo(statusBar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(part), 0));
    // SB_GETTEXTW is given no buffer size, so the length is checked first. 1023 characters and the
    // terminator just fill the buffer.
    if (length >= Chars) return L"(too long)";
    RemoteBuffer buffer(process, Chars * sizeof(wchar_t));
    sendTo(statusBar, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(buffer.remote));
    wchar_t text[Chars] = {};
    process.read(buffer.remote, text, static_cast<std::size_t>(length + 1) * sizeof(wchar_t));
    return text;
}

RECT statusPartRect(const EditorProcess& process, HWND statusBar, int part) {
    return remoteRect(process, statusBar, SB_GETRECT, part);
}

RECT tabRect(const EditorProcess& process, HWND tabs, int index) {
    return remoteRect(process, tabs, TCM_GETITEMRECT, index);
}

std::wstring listBoxText(HWND listBox, int index) {
    // LB_GETTEXT is carried between programs by the system.
    wchar_t text[1024] = {};
    LRESULT length = sendTo(listBox, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // A negative length is the list box's error answer, for instance for a bad index. LB_GETTEXT
    // takes no size either, so a text that would not fit is not fetched; both cases look like an
    // empty entry to the caller.
    if (length < 0 || length >= 1024) return L"";
    sendTo(listBox, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}
