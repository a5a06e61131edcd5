// The main window of ZelkConfig.exe: shows every value of the working settings
// file in a control of its own (IDs in ControlIds.h), reads and writes that
// file, switches between named settings, handles the log, and shows the Info
// tab. The Positional tab is FieldGrid's.
// Owns the editor session (EditorSession, which does the work)
// and the window's controls, in one record of its source.
#pragma once

#include <windows.h>

#include <string>

// Registers the window classes and makes the main window on programDir (the
// folder of the active settings file, the named settings and the log), with
// the settings read. Null when the window cannot be made.
HWND createMainWindow(const std::wstring& programDir);

// Shows the window centred on the desktop; reports held back while it was
// hidden open over it.
void showMainWindow(HWND window);

// The window's own keys before the dialog keys: Ctrl+Tab and Ctrl+Shift+Tab
// change tabs. True when the message was used.
bool mainWindowKey(const MSG& message);
