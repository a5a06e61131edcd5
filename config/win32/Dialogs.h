// The two small dialogs of ZelkConfig.exe: the load dialog, which lists the
// named settings of the settings folder each time it opens, deletes one and
// returns the chosen one, and the input box that asks the name of a setting to save.
// No global state.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

class EditorSession;

// Shows the load dialog over owner. The chosen name when the user pressed
// "Load" with a line selected; nothing when the dialog was closed or no line
// was selected.
// A double click on a line loads it too; Delete removes the selected setting
// through session when it may go.
std::optional<std::wstring> runLoadSettingDialog(HWND owner, EditorSession& session);

// Shows an input box over owner with the caption, the prompt and an empty
// answer. The answer when the user pressed OK; nothing when cancelled.
std::optional<std::wstring> runInputBox(HWND owner, const std::wstring& caption, const std::wstring& prompt);
