#include "FieldGrid.h"

#include <commctrl.h>

#include <algorithm>
#include <array>

#include "ControlIds.h"
#include "FieldTable.h"
#include "SettingsSchema.h"
#include "TableColours.h"

namespace {

const wchar_t* const NotAllowedFieldChar = L"This is a not allowed field value!";

constexpr int BoardSize = 8;
constexpr int FieldCellHeight = 19;
constexpr int FieldFontPixels = 10;
// What a list view keeps free around a cell's text.
constexpr int CellMargins = 8;
// The widest value a cell takes.
const wchar_t* const WidestFieldText = L"-32768";

struct FieldGridState {
    HWND page = nullptr;
    HWND box = nullptr;     // FVBox
    HWND grid = nullptr;    // FVGrid
    HWND editor = nullptr;  // the edit box over the cell being edited, if any
    int editRow = 0;        // the edited cell: grid row 0..7, column 1..8
    int editColumn = 0;
    int row = 0;  // the current cell, which the arrows move and typing edits
    int column = 1;
    int shownItem = 0;         // the item whose table the grid shows
    bool refusing = false;     // a box about a typed character is open
    HFONT* font = nullptr;     // the window's font, for the box and the button
    HFONT gridFont = nullptr;  // a smaller one for the cells
    HIMAGELIST rowHeight = nullptr;
    EditorSession* session = nullptr;
    std::function<void(const Report&)> showReport;
    // The heat map behind the squares, worked out once for each painting.
    std::array<SquareColour, BoardSquares> colours{};
};

FieldGridState state;

std::wstring cellText(int row, int column) {
    wchar_t text[64] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = static_cast<int>(std::size(text));
    SendMessageW(state.grid, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

void setCellText(int row, int column, const std::wstring& text) {
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(state.grid, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

int selectedItem() {
    LRESULT index = SendMessageW(state.box, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? 0 : static_cast<int>(index);
}

void showTable() {
    state.shownItem = selectedItem();
    const SquareTexts squares = state.session->tableSquares();
    for (int square = 0; square < BoardSquares; ++square)
        setCellText(square / BoardSize, square % BoardSize + 1, wideFromUtf8(squares[square]));
}

// In-place editing

void endEdit(bool keep) {
    if (!state.editor) return;
    HWND editor = state.editor;
    state.editor = nullptr;
    if (keep) setCellText(state.editRow, state.editColumn, windowText(editor));
    DestroyWindow(editor);
    // One value may change the scale of them all.
    if (keep) InvalidateRect(state.grid, nullptr, FALSE);
}

void beginEdit(int row, int column);

void moveCurrentCell(int row, int column) {
    state.row = std::clamp(row, 0, BoardSize - 1);
    state.column = std::clamp(column, 1, BoardSize);
    InvalidateRect(state.grid, nullptr, FALSE);
}

// Refuses what the cell's filter does not let in; true when all may pass.
bool allowedTyping(const std::wstring& typed) {
    for (wchar_t c : typed)
        if (c >= L' ' && !isAllowedFieldChar(static_cast<char32_t>(c))) {
            state.refusing = true;
            showError(GetAncestor(state.page, GA_ROOT), NotAllowedFieldChar);
            state.refusing = false;
            if (state.editor) SetFocus(state.editor);
            return false;
        }
    return true;
}

LRESULT CALLBACK editorProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    switch (message) {
        case WM_GETDLGCODE:
            // Enter, Escape, Tab and the arrows belong to the cell while it is edited.
            return DLGC_WANTALLKEYS | DLGC_HASSETSEL;
        case WM_CHAR:
            switch (wParam) {
                case VK_RETURN:
                    endEdit(true);
                    SetFocus(state.grid);
                    return 0;
                case VK_ESCAPE:
                    endEdit(false);
                    SetFocus(state.grid);
                    return 0;
                case VK_TAB: return 0;  // moved by WM_KEYDOWN
            }
            if (!allowedTyping(std::wstring(1, static_cast<wchar_t>(wParam)))) return 0;
            break;
        case WM_KEYDOWN: {
            int row = state.editRow;
            int column = state.editColumn;
            switch (wParam) {
                case VK_TAB: column += GetKeyState(VK_SHIFT) < 0 ? -1 : 1; break;
                case VK_UP: --row; break;
                case VK_DOWN: ++row; break;
                default: return DefSubclassProc(editor, message, wParam, lParam);
            }
            if (column < 1) {
                column = BoardSize;
                --row;
            } else if (column > BoardSize) {
                column = 1;
                ++row;
            }
            if (row >= 0 && row < BoardSize) {
                endEdit(true);
                beginEdit(row, column);
            }
            return 0;
        }
        case WM_PASTE: {
            // What is pasted passes the same filter as what is typed.
            if (!OpenClipboard(editor)) return 0;
            std::wstring text;
            if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                if (auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
                    text = chars;
                    GlobalUnlock(data);
                }
            }
            CloseClipboard();
            if (!allowedTyping(text)) return 0;
            break;
        }
        case WM_KILLFOCUS:
            // The box that refuses a character takes the focus for a moment: the
            // edit goes on after it. Anywhere else the cell keeps what was typed.
            if (!state.refusing && editor == state.editor)
                PostMessageW(state.page, WM_COMMAND, MAKEWPARAM(IDC_FVGRIDEDIT, EN_KILLFOCUS),
                             reinterpret_cast<LPARAM>(editor));
            break;
        case WM_NCDESTROY: RemoveWindowSubclass(editor, editorProc, 0); break;
    }
    return DefSubclassProc(editor, message, wParam, lParam);
}

void beginEdit(int row, int column) {
    if (row < 0 || row >= BoardSize || column < 1 || column > BoardSize) return;
    endEdit(true);
    ListView_EnsureVisible(state.grid, row, FALSE);
    RECT cell{};
    cell.top = column;
    cell.left = LVIR_BOUNDS;
    SendMessageW(state.grid, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
    state.editRow = row;
    state.editColumn = column;
    moveCurrentCell(row, column);
    state.editor = CreateWindowExW(0, WC_EDITW, cellText(row, column).c_str(),
                                   WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_RIGHT, cell.left, cell.top,
                                   cell.right - cell.left, cell.bottom - cell.top, state.grid,
                                   reinterpret_cast<HMENU>(IDC_FVGRIDEDIT), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(state.editor, WM_SETFONT, reinterpret_cast<WPARAM>(state.gridFont), FALSE);
    SetWindowSubclass(state.editor, editorProc, 0, 0);
    SendMessageW(state.editor, EM_SETSEL, 0, -1);
    SetFocus(state.editor);
}

// The grid moves from cell to cell with the arrows, as the other face's grid
// does; Enter or F2 edits the current cell, and a typed character starts an
// edit of it with that character, which the cell's filter checks.
LRESULT CALLBACK gridProc(HWND grid, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    switch (message) {
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_KEYDOWN:
            switch (wParam) {
                case VK_LEFT: moveCurrentCell(state.row, state.column - 1); return 0;
                case VK_RIGHT: moveCurrentCell(state.row, state.column + 1); return 0;
                case VK_UP: moveCurrentCell(state.row - 1, state.column); return 0;
                case VK_DOWN: moveCurrentCell(state.row + 1, state.column); return 0;
                case VK_HOME: moveCurrentCell(state.row, 1); return 0;
                case VK_END: moveCurrentCell(state.row, BoardSize); return 0;
                case VK_F2:
                case VK_RETURN: beginEdit(state.row, state.column); return 0;
            }
            break;
        case WM_CHAR:
            if (wParam < L' ') return 0;
            // The cell's text is selected in its editor: what is typed replaces it.
            beginEdit(state.row, state.column);
            if (!state.editor) return 0;
            if (allowedTyping(std::wstring(1, static_cast<wchar_t>(wParam)))) {
                const wchar_t typed[2] = {static_cast<wchar_t>(wParam), L'\0'};
                SendMessageW(state.editor, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(typed));
            }
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: InvalidateRect(grid, nullptr, FALSE); break;
        case WM_NCDESTROY: RemoveWindowSubclass(grid, gridProc, 0); break;
    }
    return DefSubclassProc(grid, message, wParam, lParam);
}

// Storing

SquareTexts gridSquares() {
    SquareTexts squares;
    for (int square = 0; square < BoardSquares; ++square)
        squares[square] = utf8FromWide(cellText(square / BoardSize, square % BoardSize + 1));
    return squares;
}

bool storeTable(int item) {
    endEdit(true);
    Report report = state.session->storeTable(item, gridSquares());
    state.showReport(report);
    return !report;
}

void btnSaveFVClick() { storeTable(selectedItem()); }

void FVBoxChange() {
    endEdit(true);
    const int wanted = selectedItem();
    if (wanted == state.shownItem) return;
    if (state.session->tableEdited(gridSquares())) {
        int answer = showBox(GetAncestor(state.page, GA_ROOT),
                             wideFromUtf8(state.session->unstoredTableQuestion(state.shownItem)),
                             MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL || (answer == IDYES && !storeTable(state.shownItem))) {
            // The edited table stays on the grid, and the box names it.
            SendMessageW(state.box, CB_SETCURSEL, static_cast<WPARAM>(state.shownItem), 0);
            return;
        }
        SendMessageW(state.box, CB_SETCURSEL, static_cast<WPARAM>(wanted), 0);
    }
    Report report = state.session->loadTable(wanted);
    showTable();
    state.showReport(report);
}

}  // namespace

void createFieldGrid(HWND page, std::vector<PlacedControl>& placed, HFONT* font, EditorSession& session,
                     std::function<void(const Report&)> showReport) {
    state.page = page;
    state.font = font;
    state.session = &session;
    state.showReport = std::move(showReport);
    HINSTANCE instance = GetModuleHandleW(nullptr);

    state.box =
        CreateWindowExW(0, WC_COMBOBOXW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0,
                        0, 0, page, reinterpret_cast<HMENU>(IDC_FVBOX), instance, nullptr);
    for (const std::string& item : fieldTableItems())
        SendMessageW(state.box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wideFromUtf8(item).c_str()));
    SendMessageW(state.box, CB_SETCURSEL, 0, 0);
    // The height of a drop-down box is that of its open list.
    placed.push_back({state.box, {8, 8, 180, 300}, font});

    state.grid = CreateWindowExW(
        WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER | LVS_SHOWSELALWAYS, 0, 0, 0,
        0, page, reinterpret_cast<HMENU>(IDC_FVGRID), instance, nullptr);
    ListView_SetExtendedListViewStyle(state.grid, LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);
    SetWindowSubclass(state.grid, gridProc, 0, 0);
    // The fixed column holds the ranks; the fixed row (the header) the files.
    for (int column = 0; column <= BoardSize; ++column) {
        std::wstring header = column == 0 ? L"" : std::wstring(L" ") + static_cast<wchar_t>(64 + column);
        LVCOLUMNW definition{};
        definition.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
        definition.fmt = column == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT;
        definition.cx = 20;
        definition.pszText = header.data();
        SendMessageW(state.grid, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&definition));
    }
    for (int row = 1; row <= BoardSize; ++row) {
        std::wstring rank = L" " + std::to_wstring(9 - row);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row - 1;
        item.pszText = rank.data();
        SendMessageW(state.grid, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    placed.push_back({state.grid, {8, 38, 300, 200}, nullptr});  // sized and given its font by layoutFieldGrid

    HWND store = CreateWindowExW(0, WC_BUTTONW, L"Set field values", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                 0, 0, 0, 0, page, reinterpret_cast<HMENU>(IDC_BTNSAVEFV), instance, nullptr);
    placed.push_back({store, {8, 250, 120, 25}, font});

    HWND note =
        CreateWindowExW(0, WC_STATICW, wideFromUtf8(classicOffNote(SettingsTab::Positional)).c_str(),
                        WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, page,
                        reinterpret_cast<HMENU>(IDC_LBLCLASSICOFF_FIRST + static_cast<int>(SettingsTab::Positional)),
                        instance, nullptr);
    placed.push_back({note, {8, 282, 370, 18}, font});
}

void layoutFieldGrid(UINT dpi) {
    endEdit(true);
    // A pixel smaller than the window's text, so that a rank of the widest
    // values fits across the tab.
    if (state.gridFont) DeleteObject(state.gridFont);
    state.gridFont = createMessageFont(dpi, false, FieldFontPixels);
    SendMessageW(state.grid, WM_SETFONT, reinterpret_cast<WPARAM>(state.gridFont), FALSE);
    // Rows are as high as the cells of the table editor of the other face:
    // a list view takes its row height from its small images.
    if (state.rowHeight) ImageList_Destroy(state.rowHeight);
    state.rowHeight = ImageList_Create(1, scaled(FieldCellHeight, dpi) - 1, ILC_COLOR, 0, 0);
    SendMessageW(state.grid, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(state.rowHeight));

    // Cells wide enough for the widest value, with the list view's margins.
    int cellWidth = textWidth(state.grid, state.gridFont, WidestFieldText) + scaled(CellMargins, dpi);
    int rankWidth = textWidth(state.grid, state.gridFont, L" 8") + scaled(CellMargins, dpi);
    ListView_SetColumnWidth(state.grid, 0, rankWidth);
    for (int column = 1; column <= BoardSize; ++column) ListView_SetColumnWidth(state.grid, column, cellWidth);

    // The grid shows every cell with no scroll bar: its size is that of the
    // columns and of the rows below the header (the last row's bottom), with
    // its frame around them.
    RECT last{};
    ListView_GetItemRect(state.grid, BoardSize - 1, &last, LVIR_BOUNDS);
    RECT outer{0, 0, rankWidth + BoardSize * cellWidth + 1, last.bottom + 1};
    AdjustWindowRectEx(&outer,
                       static_cast<DWORD>(GetWindowLongPtrW(state.grid, GWL_STYLE)) & ~(WS_HSCROLL | WS_VSCROLL), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(state.grid, GWL_EXSTYLE)));
    int width = outer.right - outer.left;
    int height = outer.bottom - outer.top;
    SetWindowPos(state.grid, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT gridPlace{};
    GetWindowRect(state.grid, &gridPlace);
    MapWindowPoints(nullptr, state.page, reinterpret_cast<POINT*>(&gridPlace), 2);
    HWND store = GetDlgItem(state.page, IDC_BTNSAVEFV);
    SetWindowPos(store, nullptr, gridPlace.left, gridPlace.bottom + scaled(8, dpi), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT storePlace{};
    GetWindowRect(store, &storePlace);
    MapWindowPoints(nullptr, state.page, reinterpret_cast<POINT*>(&storePlace), 2);
    HWND note = GetDlgItem(state.page, IDC_LBLCLASSICOFF_FIRST + static_cast<int>(SettingsTab::Positional));
    SetWindowPos(note, nullptr, gridPlace.left, storePlace.bottom + scaled(8, dpi), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int fieldGridItem() { return selectedItem(); }

int fieldGridShownItem() { return state.shownItem; }

SquareTexts fieldGridSquares() {
    endEdit(true);
    return gridSquares();
}

void showFieldGridTable() {
    endEdit(false);
    showTable();
}

bool fieldGridCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case IDC_FVBOX:
            if (HIWORD(wParam) == CBN_SELCHANGE) FVBoxChange();
            return true;
        case IDC_BTNSAVEFV:
            if (HIWORD(wParam) == BN_CLICKED) btnSaveFVClick();
            return true;
        case IDC_FVGRIDEDIT:
            if (HIWORD(wParam) == EN_KILLFOCUS && reinterpret_cast<HWND>(lParam) == state.editor &&
                GetFocus() != state.editor)
                endEdit(true);
            return true;
    }
    return false;
}

bool fieldGridNotify(const NMHDR* header, LRESULT& result) {
    if (header->idFrom != IDC_FVGRID) return false;
    switch (header->code) {
        case NM_CLICK:
        case NM_DBLCLK: {
            // A cell is edited where it is clicked.
            const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(header);
            LVHITTESTINFO hit{};
            hit.pt = activate->ptAction;
            SendMessageW(state.grid, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
            if (hit.iItem >= 0 && hit.iSubItem >= 1) beginEdit(hit.iItem, hit.iSubItem);
            result = 0;
            return true;
        }
        case LVN_BEGINSCROLL:
            endEdit(true);
            result = 0;
            return true;
        case NM_CUSTOMDRAW: {
            // The fixed column is grey like the header above it.
            auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(header));
            switch (draw->nmcd.dwDrawStage) {
                case CDDS_PREPAINT: {
                    SquareTexts squares;
                    for (int square = 0; square < BoardSquares; ++square)
                        squares[square] = utf8FromWide(cellText(square / BoardSize, square % BoardSize + 1));
                    state.colours = squareColours(squares);
                    result = CDRF_NOTIFYITEMDRAW;
                    return true;
                }
                case CDDS_ITEMPREPAINT:
                    // A cell is current, never a whole rank.
                    draw->nmcd.uItemState &= ~(CDIS_SELECTED | CDIS_FOCUS);
                    result = CDRF_NOTIFYSUBITEMDRAW;
                    return true;
                case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
                    // The squares stand on their heat-map colours, dark digits
                    // on light ones; the current cell is highlighted.
                    const int row = static_cast<int>(draw->nmcd.dwItemSpec);
                    const bool current = row == state.row && draw->iSubItem == state.column && GetFocus() == state.grid;
                    if (draw->iSubItem == 0 || row < 0 || row >= BoardSize) {
                        draw->clrTextBk = RGB(160, 160, 160);
                    } else if (current) {
                        draw->clrTextBk = GetSysColor(COLOR_HIGHLIGHT);
                    } else {
                        const SquareColour& colour = state.colours[row * BoardSize + draw->iSubItem - 1];
                        draw->clrTextBk = RGB(colour.red, colour.green, colour.blue);
                    }
                    draw->clrText = current ? GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 0, 0);
                    result = CDRF_NEWFONT;
                    return true;
                }
            }
            result = CDRF_DODEFAULT;
            return true;
        }
    }
    return false;
}
