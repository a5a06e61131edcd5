/*
 * Runs two modal dialogs from resource templates and hands back the user's choice as an optional
 * string. Each run function keeps a DialogRecord on its stack and passes its address to
 * DialogBoxParamW; the dialog procedure stores that address in DWLP_USER at WM_INITDIALOG and
 * reads it back on later messages. The record stays valid because DialogBoxParamW returns only
 * once the dialog has ended. A procedure fills in the answer before it calls EndDialog with IDOK,
 * and the run function takes any other result as no answer.
 */
#include "Dialogs.h"

#include "ControlIds.h"
#include "EditorSession.h"
#include "WinCommon.h"

namespace {

// What a dialog is started with and what it gives back.
struct DialogRecord {
    EditorSession* session = nullptr;  // load dialog: whose settings are listed and deleted
    std::wstring caption;              // input box
    std::wstring prompt;               // input box
    std::wstring answer;               // the chosen name or the typed text
    // Created by sizeAndCentre, lent to the controls by place and deleted in WM_DESTROY:
    // WM_SETFONT does not pass ownership to a control.
    HFONT font = nullptr;
};

// Sizes the dialog's client area, centres it on the desktop's work area of
// its monitor, and gives every control the message font.
void sizeAndCentre(HWND dialog, DialogRecord& record, int width, int height) {
    UINT dpi = windowDpi(dialog);
    record.font = createMessageFont(dpi);
    RECT frame{0, 0, scaled(width, dpi), scaled(height, dpi)};
    // Grows the client rectangle to the whole window for the dialog's own styles. Left and top may
    // turn negative, so the frame's size is taken as right minus left and bottom minus top.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    MONITORINFO monitor{};
    // GetMonitorInfoW fails unless the size is set first.
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    int frameWidth = frame.right - frame.left;
    int frameHeight = frame.bottom - frame.top;
    // The work area's origin is added because a second monitor need not start at 0: with a work
    // area from 1920 to 3840 and a frame 274 wide, left is 1920 + (1920 - 274) / 2 = 2743.
    SetWindowPos(dialog, nullptr, work.left + (work.right - work.left - frameWidth) / 2,
                 work.top + (work.bottom - work.top - frameHeight) / 2, frameWidth, frameHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Takes unscaled units and scales them to the window's DPI. Call it after sizeAndCentre, which
// makes the font it hands out.
void place(HWND dialog, int id, int left, int top, int width, int height, const DialogRecord& record) {
    UINT dpi = windowDpi(dialog);
    HWND control = GetDlgItem(dialog, id);
    MoveWindow(control, scaled(left, dpi), scaled(top, dpi), scaled(width, dpi), scaled(height, dpi), FALSE);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(record.font), FALSE);
}

// The load dialog "Load setting".

void fillSettingList(HWND dialog, const DialogRecord& record) {
    HWND list = GetDlgItem(dialog, IDC_SETTINGTOLOAD);
    // Emptied first, since deleteSelected fills the same list again.
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& name : record.session->namedSettings())
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wideFromUtf8(name).c_str()));
    // An index of -1 clears the selection, so selectedName then returns nothing.
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

std::optional<std::wstring> selectedName(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_SETTINGTOLOAD);
    LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR) return std::nullopt;
    LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(selected), 0);
    // LB_GETTEXTLEN leaves out the terminator that LB_GETTEXT writes: a name of 4 characters needs
    // a buffer of 5, cut back to 4 afterwards.
    std::wstring name(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(name.data()));
    name.resize(static_cast<std::size_t>(length));
    return name;
}

void updateDeleteButton(HWND dialog, const DialogRecord& record) {
    std::optional<std::wstring> name = selectedName(dialog);
    // With no line selected the test stops before canDelete, and the button is disabled.
    EnableWindow(GetDlgItem(dialog, IDC_BTNDELETE), name && record.session->canDelete(utf8FromWide(*name)));
}

void deleteSelected(HWND dialog, DialogRecord& record) {
    std::optional<std::wstring> name = selectedName(dialog);
    if (!name) return;
    const std::string setting = utf8FromWide(*name);
    // No is the default button, so a stray Enter deletes nothing.
    if (showBox(dialog, wideFromUtf8(record.session->deleteSettingQuestion(setting)),
                MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
        Report report = record.session->deleteSetting(setting);
        // A report that tests true carries a message to show.
        if (report) showBox(dialog, wideFromUtf8(report.text), MB_OK | MB_ICONWARNING);
    }
    // The list shows the folder as it is now, with nothing selected.
    fillSettingList(dialog, record);
    // Refilling the list by message sends no LBN_SELCHANGE, so the button has to be updated here.
    updateDeleteButton(dialog, record);
}

INT_PTR CALLBACK loadSettingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null for messages that arrive before WM_INITDIALOG, such as WM_SETFONT.
    auto* record = reinterpret_cast<DialogRecord*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG: {
            record = reinterpret_cast<DialogRecord*>(lParam);
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            sizeAndCentre(dialog, *record, 258, 284);
            place(dialog, IDC_SETTINGTOLOAD, 4, 4, 249, 249, *record);
            place(dialog, IDC_BTNLOAD, 4, 256, 80, 25, *record);
            place(dialog, IDC_BTNDELETE, 89, 256, 80, 25, *record);
            place(dialog, IDC_BTNLOADCLOSE, 174, 256, 80, 25, *record);
            // Enabled for a selected setting that may go (updateDeleteButton).
            EnableWindow(GetDlgItem(dialog, IDC_BTNDELETE), FALSE);
            fillSettingList(dialog, *record);
            return TRUE;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_SETTINGTOLOAD:
                    if (HIWORD(wParam) == LBN_SELCHANGE) updateDeleteButton(dialog, *record);
                    // A double click loads the line, as Load does.
                    if (HIWORD(wParam) != LBN_DBLCLK) return TRUE;
                    // Only a double click gets this far; the other list notifications have
                    // returned.
                    [[fallthrough]];
                case IDC_BTNLOAD:
                case IDOK: {
                    std::optional<std::wstring> name = selectedName(dialog);
                    if (name) record->answer = *name;
                    // With nothing selected the dialog still closes, but as cancelled.
                    EndDialog(dialog, name ? IDOK : IDCANCEL);
                    return TRUE;
                }
                case IDC_BTNDELETE:
                    if (HIWORD(wParam) == BN_CLICKED) deleteSelected(dialog, *record);
                    return TRUE;
                case IDC_BTNLOADCLOSE:
                // Escape and the title bar's close button arrive as IDCANCEL.
                case IDCANCEL:
                    SendDlgItemMessageW(dialog, IDC_SETTINGTOLOAD, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
                    EndDialog(dialog, IDCANCEL);
                    return TRUE;
            }
            break;
        case WM_DESTROY:
            // The record is still null if the dialog is destroyed before WM_INITDIALOG.
            if (record && record->font) DeleteObject(record->font);
            break;
    }
    return FALSE;
}

// The input box.

INT_PTR CALLBACK inputBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* record = reinterpret_cast<DialogRecord*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            record = reinterpret_cast<DialogRecord*>(lParam);
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            SetWindowTextW(dialog, record->caption.c_str());
            SetDlgItemTextW(dialog, IDC_INPUTPROMPT, record->prompt.c_str());
            SetDlgItemTextW(dialog, IDC_INPUTTEXT, L"");
            sizeAndCentre(dialog, *record, 300, 94);
            place(dialog, IDC_INPUTPROMPT, 8, 8, 284, 16, *record);
            place(dialog, IDC_INPUTTEXT, 8, 28, 284, 22, *record);
            place(dialog, IDOK, 132, 60, 75, 25, *record);
            place(dialog, IDCANCEL, 217, 60, 75, 25, *record);
            SetFocus(GetDlgItem(dialog, IDC_INPUTTEXT));
            return FALSE;  // the focus is set
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                    // Read now, because the edit box is gone by the time DialogBoxParamW returns.
                    record->answer = windowText(GetDlgItem(dialog, IDC_INPUTTEXT));
                    EndDialog(dialog, IDOK);
                    return TRUE;
                case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
            }
            break;
        case WM_DESTROY:
            if (record && record->font) DeleteObject(record->font);
            break;
    }
    return FALSE;
}

}  // namespace

std::optional<std::wstring> runLoadSettingDialog(HWND owner, EditorSession& session) {
    DialogRecord record;
    record.session = &session;
    INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_LOADSETTING), owner,
                                     loadSettingProc, reinterpret_cast<LPARAM>(&record));
    // A failed start gives -1 and so also counts as no choice, as does an empty name.
    if (result != IDOK || record.answer.empty()) return std::nullopt;
    return record.answer;
}

std::optional<std::wstring> runInputBox(HWND owner, const std::wstring& caption, const std::wstring& prompt) {
    DialogRecord record;
    record.caption = caption;
    record.prompt = prompt;
    INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_INPUTBOX), owner, inputBoxProc,
                                     reinterpret_cast<LPARAM>(&record));
    // Unlike the load dialog, OK with an empty box returns an empty string, which differs from the
    // nothing of a cancel.
    if (result != IDOK) return std::nullopt;
    return record.answer;
}
