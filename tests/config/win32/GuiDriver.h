// A small driver for the real ZelkConfig.exe: starts it on a folder, finds its
// windows and controls by their IDs (config/win32/ControlIds.h) and sends them
// the messages a user's clicks and keys would. Texts the system does not carry
// between programs (list view cells, status bar parts, rectangles) are read
// through a buffer in the program's own memory. Every wait polls with a
// generous limit, so a busy machine only makes a test slower.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Polls until ready() holds or the limit passes; true when it held.
bool waitUntil(const std::function<bool()>& ready, DWORD limitMs = 60000);

// A running copy of the editor.
class EditorProcess {
public:
    // Starts program (a Windows or a Unix path) with arguments; does not wait.
    EditorProcess(const std::wstring& program, const std::wstring& arguments);
    ~EditorProcess();
    EditorProcess(const EditorProcess&) = delete;
    EditorProcess& operator=(const EditorProcess&) = delete;

    bool started() const { return info.hProcess != nullptr; }
    DWORD id() const { return info.dwProcessId; }
    // True once the program has ended; exitCode then holds its code.
    bool waitForExit(DWORD limitMs = 60000);
    DWORD exitCode() const;

    // The main window, once shown (null when it did not show in time).
    HWND waitForMainWindow();
    // A shown top-level window of this program whose class is className and,
    // when title is given, whose title is title; null when there is none.
    HWND topWindow(const std::wstring& className, const std::wstring& title = L"") const;
    // Waits for a message box or dialog (class #32770) with that title.
    HWND waitForDialog(const std::wstring& title);
    // Every shown top-level window of this program.
    std::vector<HWND> topWindows() const;

    // Memory in the program for messages that carry pointers.
    void* allocate(std::size_t size) const;
    void release(void* remote) const;
    bool write(void* remote, const void* data, std::size_t size) const;
    bool read(const void* remote, void* data, std::size_t size) const;

    // Ends the program if it still runs.
    void kill();

private:
    PROCESS_INFORMATION info{};
};

// Sends a message and waits for its answer, for half a minute at most: a
// program that hangs fails the test instead of stopping it.
LRESULT sendTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The control with that ID anywhere below parent.
HWND control(HWND parent, int id);
std::wstring textOf(HWND window);
void setText(HWND window, const std::wstring& text);

// Clicks: a button's notification posted to its parent, as a click sends it
// (posted, since the handler may open a modal box), and mouse clicks.
void clickButton(HWND button);
void clickAt(HWND window, POINT point, bool doubleClick = false);
void typeChars(HWND window, const std::wstring& text);

// Texts of a message box (all its static texts joined by line ends).
std::wstring boxText(HWND box);
// Presses the button with that ID (IDOK, IDYES, ...) of a dialog.
void pressDialogButton(HWND dialog, int id);

// Common-control reads through the program's memory.
std::wstring listViewText(const EditorProcess& process, HWND listView, int row, int column);
RECT listViewCellRect(const EditorProcess& process, HWND listView, int row, int column);
std::wstring statusText(const EditorProcess& process, HWND statusBar, int part);
RECT statusPartRect(const EditorProcess& process, HWND statusBar, int part);
RECT tabRect(const EditorProcess& process, HWND tabs, int index);
std::wstring listBoxText(HWND listBox, int index);
