// The Positional tab of ZelkConfig.exe: the piece-square table editor. Shows
// the table chosen in its box from the working settings file on an 8x8 grid (a
// list view with an edit box laid over the cell being edited), keeps the whole
// mailbox table (border included) beside it, filters what may be typed into a
// cell, and stores the edited table back into the file.
// Owns the tab's controls and the shown table (one grid per program).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "WinCommon.h"

struct FieldGridHooks {
    // The settings file to read and write at the moment of each read or write.
    std::function<std::wstring()> workingFile;
    // Reports a failure over the main window.
    std::function<void(const std::wstring&)> showError;
};

// Makes the tab's controls on page; their places go to placed.
void createFieldGrid(HWND page, std::vector<PlacedControl>& placed, HFONT* font, FieldGridHooks hooks);
// Sets the grid's column widths and row height for the present scale and font.
void layoutFieldGrid(UINT dpi);

// Loads the chosen table from the working file into the grid.
void reloadFieldGrid();
// Shows the chosen table's default values, reading nothing.
void showFieldGridDefaults();

// The tab's share of the page's messages; true when handled.
bool fieldGridCommand(WPARAM wParam, LPARAM lParam);
bool fieldGridNotify(const NMHDR* header, LRESULT& result);
