/*
 * Builds the configuration window, a tab control with five page windows over it, a row of buttons
 * and a status bar, and runs its messages. All handles, fonts and the session live in one static
 * state object. Settings travel as a vector in settingDefs() order: controlValues gathers them
 * from the controls, the session reads or writes them, and showControlValues puts them back. Pages
 * pass their controls' messages through sharedMessage, so both window procedures end in the same
 * handlers. createMainWindow comes first and fills the window during WM_CREATE; showMainWindow
 * then sizes it for its monitor and lets the held-back errors out.
 */
#include "MainWindow.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "ControlIds.h"
#include "Dialogs.h"
#include "FieldGrid.h"
#include "EditorSession.h"
#include "SettingsSchema.h"
#include "ShellOpen.h"
#include "VersionInfo.h"
#include "WinCommon.h"

namespace {

// The engine has no web page yet; the Info tab offers a link once it has one.
const char* const ZelkWebAddress = "";
// Client size in units of the default scale; frameSize and layoutWindow scale it. The bottom row
// must fit the width: its last button starts at 298 and ends at 298 + 94 = 392.
constexpr int ClientWidth = 398;
constexpr int ClientHeight = 436;
// Sizes the caption and page arrays. The create functions and centreInfoTab address pages by fixed
// numbers, so a tab put in between means renumbering them as well.
constexpr int TabCount = 5;
// Sent to the window by itself once it shows, for the reports held back.
constexpr UINT ShowPendingErrors = WM_APP + 1;

// The position here is the page's index in main.pages and its offset from IDC_TABSTYLE.
const std::array<const wchar_t*, TabCount> TabCaptions = {L"Style", L"Positional", L"Material", L"General", L"Info"};

// The three fonts are owned here and replaced by each layoutWindow. Entries of placed hold the
// addresses of these font fields, not the handles, so new fonts reach the controls without
// touching the list.
struct MainWindowState {
    HWND window = nullptr;
    HWND tabs = nullptr;
    std::array<HWND, TabCount> pages{};
    HWND status = nullptr;
    UINT dpi = USER_DEFAULT_SCREEN_DPI;
    HFONT font = nullptr;
    HFONT versionFont = nullptr;
    HFONT logoFont = nullptr;
    HCURSOR hand = nullptr;
    std::vector<PlacedControl> placed;  // every control but the tabs, the pages and the status bar

    // Must exist before the window is created, because WM_CREATE already builds the grid from it
    // and reads the settings through it.
    std::unique_ptr<EditorSession> session;
    // For a number setting this is the up-down, not its box; the box is found by its ID,
    // IDC_SETTING_BOX_FIRST plus the same index.
    std::vector<HWND> settingControls;  // one per settingDefs() entry
    // Oldest first; emptied by the ShowPendingErrors message.
    std::vector<std::wstring> pendingErrors;
};

// The single instance. It must stay where it is, since placed keeps pointers into it.
MainWindowState main;

HWND settingControl(const std::string& key) {
    // The pointer difference gives the setting's index, so the key has to be one of settingDefs().
    const SettingDef* def = findSettingDef(key);
    return main.settingControls[static_cast<std::size_t>(def - settingDefs().data())];
}

void showErrorOverWindow(const std::wstring& message);

// A report of kind None shows nothing, so callers may pass on a session result without testing it.
// Errors alone can be held back; the other two kinds open their box at once.
void showReport(const Report& report) {
    const std::wstring text = wideFromUtf8(report.text);
    switch (report.kind) {
        case Report::Kind::None: break;
        case Report::Kind::Information: showBox(main.window, text, MB_OK | MB_ICONINFORMATION); break;
        case Report::Kind::Warning: showBox(main.window, text, MB_OK | MB_ICONWARNING); break;
        case Report::Kind::Error: showErrorOverWindow(text); break;
    }
}

void showErrorOverWindow(const std::wstring& message) {
    // Before the window is on the screen a box would stand alone somewhere on
    // the desktop: it waits until the window shows, then opens over it.
    if (!IsWindowVisible(main.window)) {
        // Drained in the same order once showMainWindow has posted ShowPendingErrors.
        main.pendingErrors.push_back(message);
        return;
    }
    showError(main.window, message);
}

// Controls

HWND makeControl(HWND parent, const wchar_t* className, const std::wstring& text, DWORD style, int id, RECT layout,
                 DWORD extendedStyle = 0) {
    // Made with no size: layout is in default-scale units and takes effect when layoutWindow hands
    // placed to placeAll.
    HWND control =
        CreateWindowExW(extendedStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    main.placed.push_back({control, layout, &main.font});
    return control;
}

// A setting's control at (left, top) of its page; numbers and the log file
// box get their caption as a label to the left, labelWidth wide.
void settingRow(HWND page, const std::string& key, int left, int top, int labelWidth = 80, int boxWidth = 60) {
    const std::vector<SettingDef>& defs = settingDefs();
    const SettingDef& def = *findSettingDef(key);
    // The index ties the setting to its controls: the setting at index 3 gets IDC_SETTING_FIRST +
    // 3, its label and number box the same offset from their own first IDs, and slot 3 of
    // settingControls.
    int index = static_cast<int>(&def - defs.data());
    std::wstring caption = wideFromUtf8(def.caption);
    HWND control = nullptr;
    if (def.kind == SettingKind::CheckBox) {
        control = makeControl(page, WC_BUTTONW, caption, WS_TABSTOP | BS_AUTOCHECKBOX, IDC_SETTING_FIRST + index,
                              {left, top, 200, 20});
        // The design values matter beyond looks: readSettings collects them from the controls and
        // passes them to the session's first read.
        SendMessageW(control, BM_SETCHECK, def.designChecked ? BST_CHECKED : BST_UNCHECKED, 0);
    } else {
        // SS_CENTERIMAGE centres the caption vertically, so it lines up with the box beside it,
        // which is also 22 high.
        makeControl(page, WC_STATICW, caption, SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE, IDC_SETTING_LABEL_FIRST + index,
                    {left, top, labelWidth, 22});
        // The box starts 4 units after the label. For "Logfile", at left 12 with a label 56 wide,
        // that is 72, and its width of 110 ends it at 182, short of the View log button at 196.
        if (def.kind == SettingKind::EditBox) {
            control =
                makeControl(page, WC_EDITW, wideFromUtf8(def.designText), WS_TABSTOP | ES_AUTOHSCROLL,
                            IDC_SETTING_FIRST + index, {left + labelWidth + 4, top, boxWidth, 22}, WS_EX_CLIENTEDGE);
        } else {
            // The number shows in a box that takes digits; the arrows move it
            // too, and both keep to the range (keepInRange). The box is laid out
            // with the arrows' width included.
            makeControl(page, WC_EDITW, L"", WS_TABSTOP | ES_NUMBER | ES_RIGHT, IDC_SETTING_BOX_FIRST + index,
                        {left + labelWidth + 4, top, boxWidth, 22}, WS_EX_CLIENTEDGE);
            // Not made by makeControl, so it has no entry in placed: layoutWindow seats it by
            // naming its buddy. UDS_NOTHOUSANDS keeps separators out of the box, as std::stoi in
            // keepInRange would stop at one.
            control = CreateWindowExW(0, UPDOWN_CLASSW, L"",
                                      WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS |
                                          UDS_NOTHOUSANDS | UDS_HOTTRACK,
                                      0, 0, 0, 0, page,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_SETTING_FIRST + index)),
                                      GetModuleHandleW(nullptr), nullptr);
            // The range goes in before the position, because an up-down forces a new position into
            // the range it has at that moment.
            SendMessageW(control, UDM_SETRANGE32, static_cast<WPARAM>(def.minimum), def.maximum);
            // A single entry starting at second 0 keeps the step the same however long an arrow is
            // held.
            UDACCEL step{0, static_cast<UINT>(def.step)};
            SendMessageW(control, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&step));
            SendMessageW(control, UDM_SETPOS32, 0, def.designPosition);
        }
    }
    // Stored by index rather than appended, so the tabs may make their rows in any order.
    main.settingControls[static_cast<std::size_t>(index)] = control;
}

LRESULT CALLBACK pageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

HWND makePage(int index) {
    // The page is a child of the main window, not of the tab control, so both are placed in the
    // same coordinates. It starts hidden, and showTab decides which page is seen.
    // WS_EX_CONTROLPARENT lets keyboard navigation go into the page's controls.
    HWND page = CreateWindowExW(WS_EX_CONTROLPARENT, ZELK_PAGE_CLASS, TabCaptions[static_cast<std::size_t>(index)],
                                WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, main.window,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_TABSTYLE + index)),
                                GetModuleHandleW(nullptr), nullptr);
    main.pages[static_cast<std::size_t>(index)] = page;
    return page;
}

// The tab's line about its values that act only with Classic off.
void classicOffRow(HWND page, SettingsTab tab, int top) {
    // The tab's enum value is the ID offset, so each tab's note has an ID of its own.
    makeControl(page, WC_STATICW, wideFromUtf8(classicOffNote(tab)), SS_LEFT | SS_NOPREFIX,
                IDC_LBLCLASSICOFF_FIRST + static_cast<int>(tab), {12, top, 370, 18});
}

void createStyleTab() {
    HWND page = makePage(0);
    settingRow(page, "Nullmove", 12, 12, 90);
    classicOffRow(page, SettingsTab::Style, 44);
}

void createMaterialTab() {
    HWND page = makePage(2);
    // Made in key order, placed by piece: White on the left, Black on the
    // right, each column from pawn down to queen.
    const std::vector<std::string> pieces = {"Pawn", "Knight", "Bishop", "Rook", "Queen"};
    // Order of making only; the place on the page comes from the name, below.
    const std::vector<std::string> keys = {"WhitePawn",  "WhiteKnight", "WhiteRook",   "WhiteBishop", "WhiteQueen",
                                           "BlackQueen", "BlackRook",   "BlackBishop", "BlackKnight", "BlackPawn"};
    for (const std::string& key : keys) {
        // Both colour names have five letters, so substr(5) leaves the piece. "BlackRook" gives
        // column 1 and row 3, which is left 12 + 190 = 202 and top 12 + 90 = 102. A new key needs
        // its piece in the list above, or it lands in a row below the last.
        int column = key.starts_with("White") ? 0 : 1;
        int row = static_cast<int>(std::find(pieces.begin(), pieces.end(), key.substr(5)) - pieces.begin());
        settingRow(page, key, 12 + 190 * column, 12 + 30 * row);
    }
}

void createGeneralTab() {
    HWND page = makePage(3);
    // Made in key order, shown top to bottom as the user reads them.
    settingRow(page, "Logging", 12, 132);
    settingRow(page, "Logfile", 12, 160, 56, 110);
    settingRow(page, "OwnBook", 12, 38);
    settingRow(page, "BookDepth", 12, 64);
    settingRow(page, "Hash", 12, 96);
    settingRow(page, "Ponder", 12, 12);
    classicOffRow(page, SettingsTab::General, 190);
    settingRow(page, ClassicKey, 12, 216);
    makeControl(page, WC_STATICW, wideFromUtf8(ClassicSentence), SS_LEFT | SS_NOPREFIX, IDC_LBLCLASSIC,
                {12, 240, 370, 34});
    // At top 159 and 24 high, the two buttons reach one unit beyond the log file box (160, 22
    // high) at either edge, which centres them on its row.
    makeControl(page, WC_BUTTONW, L"View log", WS_TABSTOP | BS_PUSHBUTTON, IDC_BTNVIEWLOG, {196, 159, 82, 24});
    makeControl(page, WC_BUTTONW, L"Delete log", WS_TABSTOP | BS_PUSHBUTTON, IDC_BTNDELLOG, {284, 159, 82, 24});
}

void createPositionalTab() {
    HWND page = makePage(1);
    // The grid adds its controls to the shared list, so the same placeAll call places them. It
    // works on the session by reference, and the session is not replaced while the window exists.
    createFieldGrid(page, main.placed, &main.font, *main.session, showReport);
}

void createInfoTab() {
    HWND page = makePage(4);
    // Each is centred on the tab when laid out (centreInfoTab).
    HWND version =
        makeControl(page, WC_STATICW, L"$Version", SS_CENTER | SS_NOPREFIX, IDC_LBLVERSION, {0, 40, 296, 22});
    // back() is the label just made, so this has to stay ahead of the next makeControl.
    main.placed.back().font = &main.versionFont;
    SetWindowTextW(version, (std::wstring(ToolTitle) + L" " + wideFromUtf8(versionText())).c_str());
    makeControl(page, WC_STATICW,
                L"Zelk and Zelk Config are a joint project of the author of the engine and the author of this tool.",
                SS_CENTER | SS_NOPREFIX, IDC_LBLCOOPERATION, {0, 74, 296, 44});
    makeControl(page, WC_STATICW, L"Zelk Config is the free configuration tool for", SS_CENTER | SS_NOPREFIX,
                IDC_LBLABOUT, {0, 128, 296, 18});
    // Owner-drawn: the page receives WM_DRAWITEM for it and drawLogo paints it.
    makeControl(page, WC_STATICW, L"", SS_OWNERDRAW, IDC_ZELKIMAGE, {0, 152, 100, 50});
    // Without SS_NOTIFY a static control reports no clicks and lets the mouse through to the page,
    // so neither the click nor the hand cursor would work.
    makeControl(page, WC_STATICW, L"Visit the Zelk website", SS_CENTER | SS_NOPREFIX | SS_NOTIFY, IDC_LBLZELKWEB,
                {0, 214, 160, 18});
    // Hidden rather than left out when there is no address, so centreInfoTab can still measure it
    // as the last of the column.
    if (*ZelkWebAddress == '\0') ShowWindow(GetDlgItem(page, IDC_LBLZELKWEB), SW_HIDE);
}

// Each label's left edge becomes half the tab's width minus half its own; the
// column of them stands in the middle of the tab's height.
void centreInfoTab() {
    HWND page = main.pages[4];
    RECT area{};
    GetClientRect(page, &area);
    // Listed from top to bottom: the first and last entries give the column's height.
    const int ids[] = {IDC_LBLVERSION, IDC_LBLCOOPERATION, IDC_LBLABOUT, IDC_ZELKIMAGE, IDC_LBLZELKWEB};
    RECT places[std::size(ids)]{};
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        GetWindowRect(GetDlgItem(page, ids[i]), &places[i]);
        // GetWindowRect answers in screen coordinates, while SetWindowPos below wants the page's
        // own.
        MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&places[i]), 2);
    }
    // With the column running from 40 to 232 on a page 300 high, the shift is (300 - 192) / 2 - 40
    // = 14, and each label moves down by that much. Needs the page at its final size, so
    // layoutWindow calls this after moving the pages.
    int shift = (area.bottom - (places[std::size(ids) - 1].bottom - places[0].top)) / 2 - places[0].top;
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        int width = places[i].right - places[i].left;
        SetWindowPos(GetDlgItem(page, ids[i]), nullptr, area.right / 2 - width / 2, places[i].top + shift, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void createBottomRow() {
    struct Button {
        int id;
        const wchar_t* caption;
    };
    // From left to right as shown; the ampersand marks the access key.
    const Button buttons[] = {{IDC_BTNLOADSETTING, L"&Load setting"},
                              {IDC_BTNSAVESETTING, L"&Save setting"},
                              {IDC_BTNSETSETTING, L"Se&t setting"},
                              {IDC_BTNCLOSE, L"&Close"}};
    int left = 4;
    for (const Button& button : buttons) {
        // Being a direct child of the main window is how layoutWindow recognises a control of this
        // row. Another control placed straight in the main window would get the row's top as well.
        makeControl(main.window, WC_BUTTONW, button.caption, WS_TABSTOP | BS_PUSHBUTTON, button.id,
                    {left, 0, 94, 25});  // the top follows the status bar (layoutWindow)
        // 94 wide plus a gap of 4 puts the buttons at 4, 102, 200 and 298.
        left += 98;
    }
}

// Layout

void layoutWindow() {
    // Runs at creation, on a change of scale and when the window is first shown. Each step
    // measures what earlier ones set: font, status bar height, button row, tabs, pages, and then
    // what lies on the pages. main.dpi and the window's size must be right beforehand.
    UINT dpi = main.dpi;
    // The handles are null on the first pass and belong to the last layout on later ones; freeing
    // them here keeps repeated layouts from piling up fonts.
    for (HFONT font : {main.font, main.versionFont, main.logoFont})
        if (font) DeleteObject(font);
    main.font = createMessageFont(dpi);
    main.versionFont = createMessageFont(dpi, true, 13);
    main.logoFont = createMessageFont(dpi, true, 30);

    SendMessageW(main.status, WM_SETFONT, reinterpret_cast<WPARAM>(main.font), FALSE);
    // WM_SIZE makes the status bar fit itself to its parent. Its height follows its font, so the
    // font goes first and the measuring comes after.
    SendMessageW(main.status, WM_SIZE, 0, 0);
    RECT client{};
    GetClientRect(main.window, &client);
    RECT bar{};
    GetWindowRect(main.status, &bar);
    int statusHeight = bar.bottom - bar.top;

    // The bottom row stands above the status bar, the tabs fill the rest.
    int buttonTop = client.bottom - statusHeight - scaled(4 + 25, dpi);
    // buttonTop is in pixels, while layout holds default-scale units, so it is converted back. At
    // 144 dpi a top of 600 pixels is stored as 400.
    for (PlacedControl& control : main.placed)
        if (GetParent(control.window) == main.window)
            control.layout.top = MulDiv(buttonTop, USER_DEFAULT_SCREEN_DPI, static_cast<int>(dpi));
    placeAll(main.placed, dpi);
    // An up-down sits at the right end of its number box.
    for (std::size_t i = 0; i < settingDefs().size(); ++i)
        if (settingDefs()[i].kind == SettingKind::UpDown) {
            // Naming the buddy is what moves an up-down, and it takes its own width off the box.
            // placeAll has just given the box its full width again, so this has to follow it in
            // every layout.
            HWND upDown = main.settingControls[i];
            HWND box = GetDlgItem(GetParent(upDown), IDC_SETTING_BOX_FIRST + static_cast<int>(i));
            SendMessageW(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(box), 0);
            // The box shows the number from the moment it is the buddy.
            SendMessageW(upDown, UDM_SETPOS32, 0, SendMessageW(upDown, UDM_GETPOS32, 0, 0));
        }

    SendMessageW(main.tabs, WM_SETFONT, reinterpret_cast<WPARAM>(main.font), FALSE);
    // The tabs end one gap of 4 units above the button row.
    RECT tabArea{scaled(4, dpi), scaled(4, dpi), client.right - scaled(4, dpi), buttonTop - scaled(4, dpi)};
    MoveWindow(main.tabs, tabArea.left, tabArea.top, tabArea.right - tabArea.left, tabArea.bottom - tabArea.top, FALSE);
    RECT pageArea = tabArea;
    // Turns the tab control's outer rectangle into the area below its captions. The caption height
    // depends on the font and size, so both are set beforehand.
    TabCtrl_AdjustRect(main.tabs, FALSE, &pageArea);
    for (HWND page : main.pages)
        MoveWindow(page, pageArea.left, pageArea.top, pageArea.right - pageArea.left, pageArea.bottom - pageArea.top,
                   FALSE);
    // These two measure or fill their pages, so they wait until the pages have been moved.
    layoutFieldGrid(dpi);
    centreInfoTab();
    // The moves above ask for no repaint of their own; this one covers them together.
    InvalidateRect(main.window, nullptr, TRUE);
}

// The status bar: the working setting's name is shown whole; the folder
// panel takes what is left and gives way when the name is long.
void showStatusText() {
    // Depends on the bar's width, font and scale, so it is called again after a change of scale as
    // well as after the session's state may have changed.
    std::wstring status = wideFromUtf8(main.session->statusText());
    std::wstring folder = wideFromUtf8(main.session->folderText());
    RECT client{};
    GetClientRect(main.status, &client);
    // The third number is the space between panels, used below on both sides of the text.
    int borders[3] = {};
    SendMessageW(main.status, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    int statusWidth = textWidth(main.status, main.font, status) + scaled(12, main.dpi) + 2 * borders[2];
    // A name wider than the bar takes all of it, which leaves the folder no room.
    statusWidth = std::min<int>(statusWidth, client.right);
    // Parts are given by their right edges; -1 runs the last one to the end of the bar.
    int parts[2] = {statusWidth, -1};
    SendMessageW(main.status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
    SendMessageW(main.status, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(status.c_str()));

    // The folder loses its middle rather than its end, which names it.
    std::wstring shown = folder;
    // On a bar 398 wide with a name panel of 150 at the default scale, the folder gets 398 - 150 -
    // 12 = 236. The lower bound of 0 covers a name panel that fills the bar.
    RECT room{0, 0, std::max<int>(client.right - statusWidth - scaled(12, main.dpi), 0), 100};
    HDC context = GetDC(main.status);
    HGDIOBJ previous = SelectObject(context, main.font);
    // DT_MODIFYSTRING may write up to four characters past the text's length, so the buffer is
    // made longer by that many. They start as zeros, which also ends the text when nothing is
    // shortened.
    shown.resize(shown.size() + 4);
    // DT_CALCRECT makes this a measurement: it shortens the string to the room's width without
    // drawing.
    DrawTextW(context, shown.data(), static_cast<int>(folder.size()), &room,
              DT_CALCRECT | DT_PATH_ELLIPSIS | DT_MODIFYSTRING | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(context, previous);
    ReleaseDC(main.status, context);
    // Drops the spare characters after the terminator.
    shown.resize(wcslen(shown.c_str()));
    SendMessageW(main.status, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(shown.c_str()));
}

// Reading and writing the settings

// The number of an up-down's box as typed, brought into the range as the
// arrows keep it: a number beyond an end becomes that end, a box left empty
// shows the last number again.
int keepInRange(std::size_t index) {
    const SettingDef& def = settingDefs()[index];
    HWND upDown = main.settingControls[index];
    HWND box = GetDlgItem(GetParent(upDown), IDC_SETTING_BOX_FIRST + static_cast<int>(index));
    // The up-down sets this when its box does not hold a number within the range.
    BOOL failed = FALSE;
    int position = static_cast<int>(SendMessageW(upDown, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)));
    if (failed) {
        const std::wstring typed = windowText(box);
        // With a range of 1 to 20, a typed 35 becomes 20. Nine digits at most keep std::stoi
        // within an int, as 999999999 is below 2147483647; an empty box must not reach it, because
        // it throws on one.
        if (!typed.empty() && typed.size() <= 9) position = std::clamp(std::stoi(typed), def.minimum, def.maximum);
        // Setting the position also rewrites the box, its buddy, so the user sees the number that
        // counts.
        SendMessageW(upDown, UDM_SETPOS32, 0, position);
    }
    return position;
}

// Not a pure read: keepInRange may correct the number boxes. This catches a number typed just
// before a key or button acts, even if its box has not lost the focus.
std::vector<SettingValue> controlValues() {
    const std::vector<SettingDef>& defs = settingDefs();
    std::vector<SettingValue> values(defs.size());
    for (std::size_t i = 0; i < defs.size(); ++i) {
        HWND control = main.settingControls[i];
        switch (defs[i].kind) {
            case SettingKind::CheckBox:
                values[i].checked = SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
                break;
            case SettingKind::UpDown: values[i].position = keepInRange(i); break;
            case SettingKind::EditBox: {
                // Text the user left as it was read goes back byte for byte.
                std::wstring text = windowText(control);
                const std::string& read = main.session->logName();
                // The two sides are compared as wide text. Bytes that would not survive the trip
                // to wide text and back would otherwise change with no edit by the user.
                values[i].text = text == wideFromUtf8(read) ? read : utf8FromWide(text);
                break;
            }
        }
    }
    return values;
}

// The reverse of controlValues; values must hold one entry per setting, in the same order. Setting
// an up-down also fills its box.
void showControlValues(const std::vector<SettingValue>& values) {
    const std::vector<SettingDef>& defs = settingDefs();
    for (std::size_t i = 0; i < defs.size(); ++i) {
        HWND control = main.settingControls[i];
        switch (defs[i].kind) {
            case SettingKind::CheckBox:
                SendMessageW(control, BM_SETCHECK, values[i].checked ? BST_CHECKED : BST_UNCHECKED, 0);
                break;
            case SettingKind::UpDown: SendMessageW(control, UDM_SETPOS32, 0, values[i].position); break;
            case SettingKind::EditBox: SetWindowTextW(control, wideFromUtf8(values[i].text).c_str()); break;
        }
    }
}

void readSettings() {
    showStatusText();
    // Read from the controls first, so the session starts from the design values.
    std::vector<SettingValue> values = controlValues();
    Report report = main.session->read(values, fieldGridItem());
    showControlValues(values);
    showFieldGridTable();
    // Last, so that the controls already show the outcome. During creation the window is not yet
    // visible, and an error waits in pendingErrors.
    showReport(report);
}

// Named settings

// Asks Save, Discard or Cancel (Yes, No, Cancel) when values or the table were
// edited; true when the edits were saved or may go.
bool keepOrSaveEdits() {
    std::vector<SettingValue> values = controlValues();
    // The item shown, not the one chosen in the box: the squares below belong to it, and the two
    // must go to saveEdits together.
    const int item = fieldGridShownItem();
    const SquareTexts squares = fieldGridSquares();
    if (!main.session->hasUnsavedEdits(values, squares)) return true;
    int answer = showBox(main.window, wideFromUtf8(main.session->unsavedQuestion()), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDNO) return true;
    // Cancel, or a box closed without an answer, keeps the edits and stops the caller.
    if (answer != IDYES) return false;
    Report report = main.session->saveEdits(values, item, squares);
    showStatusText();
    showControlValues(values);
    showReport(report);
    // A save that came back with a report counts as not done, so the caller neither loads another
    // setting nor closes the window.
    return !report;
}

void btnLoadSettingClick() {
    std::optional<std::wstring> name = runLoadSettingDialog(main.window, *main.session);
    // Tested from left to right: a cancelled or empty choice ends here before any question about
    // unsaved edits is asked.
    if (!name || name->empty() || !keepOrSaveEdits()) return;
    // Gathered after the question, because saving the edits may have put other values into the
    // controls.
    std::vector<SettingValue> values = controlValues();
    Report report = main.session->load(utf8FromWide(*name), values, fieldGridItem());
    showStatusText();
    showControlValues(values);
    showFieldGridTable();
    showReport(report);
}

void btnSaveSettingClick() {
    std::string name;
    // Without a need for a name, the empty one goes to saveAs as it is. With it, the checks run in
    // order: cancelled or empty, refused by the session, then already taken. Nothing is written
    // until they have passed.
    if (main.session->saveNeedsName()) {
        std::optional<std::wstring> typed = runInputBox(main.window, L"Save setting", L"Name or description:");
        if (!typed || typed->empty()) return;
        name = utf8FromWide(*typed);
        if (Report refused = main.session->checkSettingName(name)) {
            showReport(refused);
            return;
        }
        // MB_DEFBUTTON2 makes No the default, so a stray Enter replaces nothing.
        if (main.session->asksToReplace(name) &&
            showBox(main.window, wideFromUtf8(main.session->overwriteQuestion(name)),
                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return;
    }
    std::vector<SettingValue> values = controlValues();
    Report report = main.session->saveAs(name, values);
    showStatusText();
    showControlValues(values);
    showReport(report);
}

void closeWindow() {
    // The Close button and WM_CLOSE both come here, so neither way out skips the question about
    // edits.
    if (keepOrSaveEdits()) DestroyWindow(main.window);
}

void btnSetSettingClick() { showReport(main.session->activate()); }

// Log file

std::string logName() { return utf8FromWide(windowText(settingControl("Logfile"))); }

// Uses the name now in the box, saved or not.
void btnViewLogClick() { showReport(main.session->viewLog(logName())); }

void btnDelLogClick() {
    // Looked up before asking, so the user is not asked to confirm deleting a log that cannot be
    // found.
    if (Report missing = main.session->findLog(logName())) {
        showReport(missing);
        return;
    }
    if (showBox(main.window, wideFromUtf8(main.session->deleteLogQuestion(logName())),
                MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    showReport(main.session->deleteLog(logName()));
}

void lblZelkWebClick() { shellOpenWebAddress(ZelkWebAddress); }

void showTab(int index) {
    // Shows one page and hides the others. It does not move the tab control's own selection, which
    // callers see to first.
    for (int i = 0; i < TabCount; ++i)
        ShowWindow(main.pages[static_cast<std::size_t>(i)], i == index ? SW_SHOW : SW_HIDE);
    RedrawWindow(main.pages[static_cast<std::size_t>(index)], nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

bool command(WPARAM wParam, LPARAM lParam) {
    // The grid sees each command first; what it does not claim goes on to the window's own
    // controls.
    if (fieldGridCommand(wParam, lParam)) return true;
    const int id = LOWORD(wParam);
    // Leaving a number box corrects it at once. The box IDs run parallel to the settings, so the
    // offset is the index keepInRange wants.
    if (HIWORD(wParam) == EN_KILLFOCUS && id >= IDC_SETTING_BOX_FIRST &&
        id < IDC_SETTING_BOX_FIRST + static_cast<int>(settingDefs().size())) {
        keepInRange(static_cast<std::size_t>(id - IDC_SETTING_BOX_FIRST));
        return true;
    }
    // Both codes are 0 in the Windows headers, so buttons and labels pass the same test and the ID
    // tells them apart.
    if (HIWORD(wParam) != BN_CLICKED && HIWORD(wParam) != STN_CLICKED) return false;
    switch (LOWORD(wParam)) {
        case IDC_BTNLOADSETTING: btnLoadSettingClick(); return true;
        case IDC_BTNSAVESETTING: btnSaveSettingClick(); return true;
        case IDC_BTNSETSETTING: btnSetSettingClick(); return true;
        case IDC_BTNCLOSE: closeWindow(); return true;
        case IDC_BTNVIEWLOG: btnViewLogClick(); return true;
        case IDC_BTNDELLOG: btnDelLogClick(); return true;
        case IDC_LBLZELKWEB:
            if (HIWORD(wParam) == STN_CLICKED) lblZelkWebClick();
            return true;
    }
    return false;
}

void drawLogo(const DRAWITEMSTRUCT& item) {
    // The engine's logo: its name in white on navy.
    HBRUSH navy = CreateSolidBrush(RGB(0, 0, 128));
    FillRect(item.hDC, &item.rcItem, navy);
    DeleteObject(navy);
    // The device context is lent by the control, so its own font is put back before returning.
    HGDIOBJ previous = SelectObject(item.hDC, main.logoFont);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, RGB(255, 255, 255));
    RECT area = item.rcItem;
    DrawTextW(item.hDC, L"Zelk", -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(item.hDC, previous);
}

// Messages the pages pass on: the controls of every tab report to the window.
bool sharedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // True means the message is done and result is the answer to return; false sends the caller on
    // to DefWindowProcW.
    switch (message) {
        case WM_COMMAND: result = 0; return command(wParam, lParam);
        case WM_NOTIFY: return fieldGridNotify(reinterpret_cast<const NMHDR*>(lParam), result);
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // Other owner-drawn controls are left to default handling.
            if (item.CtlID != IDC_ZELKIMAGE) return false;
            drawLogo(item);
            result = TRUE;
            return true;
        }
        case WM_CTLCOLORSTATIC: {
            // The web label is navy, like a link.
            auto control = reinterpret_cast<HWND>(lParam);
            if (GetDlgCtrlID(control) != IDC_LBLZELKWEB) return false;
            auto context = reinterpret_cast<HDC>(wParam);
            SetTextColor(context, RGB(0, 0, 128));
            SetBkMode(context, TRANSPARENT);
            // The answer must be a brush for the label's background. This one belongs to the
            // system, so nobody has to delete it, and it matches the page's class background.
            result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
            return true;
        }
        case WM_SETCURSOR:
            // wParam is the window under the mouse. Answering TRUE stops the default handling,
            // which would set the ordinary cursor again.
            if (GetDlgCtrlID(reinterpret_cast<HWND>(wParam)) == IDC_LBLZELKWEB) {
                SetCursor(main.hand);
                result = TRUE;
                return true;
            }
            return false;
    }
    return false;
}

LRESULT CALLBACK pageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    // Controls send their notifications to their parent, which is the page, so without this the
    // main window's handlers would not hear of them.
    LRESULT result = 0;
    if (sharedMessage(message, wParam, lParam, result)) return result;
    return DefWindowProcW(page, message, wParam, lParam);
}

void FormCreate(HWND window) {
    // Runs inside CreateWindowExW, before createMainWindow has the handle back. It is stored first
    // because the pages, the bottom row and showReport all use it.
    main.window = window;
    main.dpi = windowDpi(window);
    main.hand = LoadCursorW(nullptr, IDC_HAND);
    // Sized before the tabs are made, since settingRow stores into it by index.
    main.settingControls.assign(settingDefs().size(), nullptr);

    HINSTANCE instance = GetModuleHandleW(nullptr);
    main.tabs =
        CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | TCS_HOTTRACK, 0,
                        0, 0, 0, window, reinterpret_cast<HMENU>(IDC_PAGECONTROL), instance, nullptr);
    for (int i = 0; i < TabCount; ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        // The structure wants a non-const pointer, but inserting a tab only reads the text.
        item.pszText = const_cast<wchar_t*>(TabCaptions[static_cast<std::size_t>(i)]);
        SendMessageW(main.tabs, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    // Tabs in the order the user meets them; the setting controls keep the
    // order of the settings schema by their IDs.
    createStyleTab();
    createPositionalTab();
    createMaterialTab();
    createGeneralTab();
    createInfoTab();
    createBottomRow();
    main.status = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window,
                                  reinterpret_cast<HMENU>(IDC_STATUSBAR), instance, nullptr);
    // The pages lie above the tab control, so they are painted over it.
    for (HWND page : main.pages) SetWindowPos(page, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    // Needs the tabs, pages, status bar and all controls in place, so it follows their making.
    // readSettings comes last, as it writes into them.
    layoutWindow();
    TabCtrl_SetCurSel(main.tabs, 0);
    showTab(0);
    readSettings();
}

LRESULT CALLBACK mainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    switch (message) {
        case WM_CREATE: FormCreate(window); return 0;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            // Sent after the selection has moved, so the current selection is the new tab. Other
            // notifications go on to sharedMessage.
            if (header->idFrom == IDC_PAGECONTROL && header->code == TCN_SELCHANGE) {
                showTab(TabCtrl_GetCurSel(main.tabs));
                return 0;
            }
            break;
        }
        case WM_DPICHANGED: {
            // Moved to a monitor of another scale: the same layout at that scale.
            main.dpi = HIWORD(wParam);
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            // Takes the rectangle Windows suggests, and does so before layoutWindow, which
            // measures the client area.
            SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            layoutWindow();
            showStatusText();
            return 0;
        }
        case ShowPendingErrors:
            while (!main.pendingErrors.empty() && IsWindowVisible(window)) {
                std::wstring message = main.pendingErrors.front();
                // Taken off the list before its box opens. The box runs its own message loop, so a
                // second ShowPendingErrors handled meanwhile would otherwise show the same error
                // again.
                main.pendingErrors.erase(main.pendingErrors.begin());
                showError(window, message);
            }
            return 0;
        // Answered here, because the default handling would destroy the window even after Cancel.
        case WM_CLOSE: closeWindow(); return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    if (sharedMessage(message, wParam, lParam, result)) return result;
    return DefWindowProcW(window, message, wParam, lParam);
}

// The frame of a fixed client area at dpi.
SIZE frameSize(DWORD style, UINT dpi) {
    using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    // Looked up at run time, once, because older Windows lacks it and a direct import would keep
    // the program from starting there. Without it the frame is computed at the system's scale.
    static const auto adjustForDpi = reinterpret_cast<AdjustForDpiFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    // At 144 dpi the client area is 597 by 654. The adjustment moves the edges outwards, left and
    // top below zero, so the size is taken as differences.
    RECT frame{0, 0, scaled(ClientWidth, dpi), scaled(ClientHeight, dpi)};
    if (adjustForDpi)
        adjustForDpi(&frame, style, FALSE, 0, dpi);
    else
        AdjustWindowRectEx(&frame, style, FALSE, 0);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

// With neither a sizing border nor a maximize box the user cannot change the client size.
// frameSize must be given the same style the window is created with.
constexpr DWORD MainStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

}  // namespace

// Returns null when a class cannot be registered or the window cannot be made. Both classes are
// registered first, because the pages are created while CreateWindowExW is still running.
HWND createMainWindow(const std::wstring& programDir) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = mainProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_ZELKCONFIG));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = ZELK_MAIN_CLASS;
    if (!RegisterClassExW(&windowClass)) return nullptr;
    // The same structure serves the page class, which keeps the instance, cursor and background
    // set above.
    windowClass.lpfnWndProc = pageProc;
    windowClass.hIcon = nullptr;
    windowClass.lpszClassName = ZELK_PAGE_CLASS;
    if (!RegisterClassExW(&windowClass)) return nullptr;

    main.session = std::make_unique<EditorSession>(pathFromWide(programDir));

    // Made at the default scale, then sized for the scale of its monitor.
    SIZE size = frameSize(MainStyle, USER_DEFAULT_SCREEN_DPI);
    HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, ZELK_MAIN_CLASS, ToolTitle, MainStyle, CW_USEDEFAULT,
                                  CW_USEDEFAULT, size.cx, size.cy, nullptr, nullptr, instance, nullptr);
    return window;
}

// Ctrl+Tab and Ctrl+Shift+Tab change the tab from any control in the window. It takes the message
// before it is dispatched; true means it has been used up. GetKeyState is negative while a key is
// down.
bool mainWindowKey(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB || GetKeyState(VK_CONTROL) >= 0) return false;
    // Keys pressed in a dialog or message box have another root window and are left alone.
    if (GetAncestor(message.hwnd, GA_ROOT) != main.window) return false;
    // Going back is a step of 4 forward, which keeps the remainder from turning negative: from tab
    // 0, (0 + 4) % 5 = 4. Forward from tab 4, (4 + 1) % 5 = 0.
    const int step = GetKeyState(VK_SHIFT) < 0 ? TabCount - 1 : 1;
    const int next = (TabCtrl_GetCurSel(main.tabs) + step) % TabCount;
    // Setting the selection in code sends no TCN_SELCHANGE, so the page has to be switched here
    // too.
    TabCtrl_SetCurSel(main.tabs, next);
    showTab(next);
    return true;
}

void showMainWindow(HWND window) {
    // The window was made at the default scale; its real one is known now that it lies on a
    // monitor.
    UINT dpi = windowDpi(window);
    SIZE size = frameSize(MainStyle, dpi);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    // Centred in the work area, which leaves out the taskbar: 1920 wide with a window of 404 gives
    // a left edge of 758.
    SetWindowPos(window, nullptr, work.left + (work.right - work.left - size.cx) / 2,
                 work.top + (work.bottom - work.top - size.cy) / 2, size.cx, size.cy, SWP_NOZORDER);
    // Laid out for the size it has now, at the scale of its monitor.
    main.dpi = dpi;
    layoutWindow();
    showStatusText();
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    // Posted rather than sent, so the boxes open from the message loop, over a window already
    // painted.
    PostMessageW(window, ShowPendingErrors, 0, 0);
}
