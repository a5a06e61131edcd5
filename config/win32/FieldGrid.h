// The Positional tab of ZelkConfig.exe: shows the session's table of the item
// chosen in its box on an 8x8 grid (a list view with an edit box laid over the
// cell being edited), filters what may be typed into a cell, and hands the
// squares to the session to store. The whole mailbox table is the session's.
// Owns the tab's controls (one grid per program).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "EditorSession.h"
#include "WinCommon.h"

// Makes the tab's controls on page; their places go to placed. The grid shows
// session's table; showReport shows what the session said over the window.
void createFieldGrid(HWND page, std::vector<PlacedControl>& placed, HFONT* font, EditorSession& session,
                     std::function<void(const Report&)> showReport);
// Sets the grid's column widths and row height for the present scale and font.
void layoutFieldGrid(UINT dpi);

// The item chosen in the box, an index of fieldTableItems().
int fieldGridItem();
// Shows the session's table on the grid.
void showFieldGridTable();
// The item whose table the grid shows, and the grid's squares (an edit in
// progress ends first).
int fieldGridShownItem();
SquareTexts fieldGridSquares();

// The tab's share of the page's messages; true when handled.
bool fieldGridCommand(WPARAM wParam, LPARAM lParam);
bool fieldGridNotify(const NMHDR* header, LRESULT& result);
