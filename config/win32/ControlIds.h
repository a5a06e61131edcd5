// The control IDs and window classes of the Windows editor ZelkConfig.exe, in
// one place so that the program and its test driver agree on them. The IDs
// are stable: a test finds a control by its ID under the main window, the load
// dialog or the input box. No state.
#pragma once

// Window classes of the main window and of the tab pages.
#define ZELK_MAIN_CLASS L"ZelkConfigMain"
#define ZELK_PAGE_CLASS L"ZelkConfigPage"

// The tab control and its five pages (child windows of the main window; the
// controls of a tab are children of its page).
#define IDC_PAGECONTROL 100
#define IDC_TABSTYLE 101
#define IDC_TABPOSITIONAL 102
#define IDC_TABMATERIAL 103
#define IDC_TABGENERAL 104
#define IDC_TABINFO 105

// The setting controls, in the order of the settings schema: the up-down of a
// number at 200 + index, the read-only box that shows its number at
// 300 + index, check boxes and the log file box at 200 + index. The caption
// label of a control is at 400 + index.
#define IDC_SETTING_FIRST 200
#define IDC_SETTING_BOX_FIRST 300
#define IDC_SETTING_LABEL_FIRST 400
// The same IDs by key, for readers of this header.
#define IDC_NULLMOVE 200
#define IDC_WHITEPAWN 201
#define IDC_WHITEKNIGHT 202
#define IDC_WHITEROOK 203
#define IDC_WHITEBISHOP 204
#define IDC_WHITEQUEEN 205
#define IDC_BLACKQUEEN 206
#define IDC_BLACKROOK 207
#define IDC_BLACKBISHOP 208
#define IDC_BLACKKNIGHT 209
#define IDC_BLACKPAWN 210
#define IDC_LOGGING 211
#define IDC_LOGFILE 212
#define IDC_OWNBOOK 213
#define IDC_BOOKDEPTH 214
#define IDC_HASH 215
#define IDC_PONDER 216
#define IDC_CLASSIC 217

// General tab: the log buttons.
#define IDC_BTNVIEWLOG 500
#define IDC_BTNDELLOG 501

// Positional tab: the table box, the grid (a list view: column 0 holds the
// rank, columns 1 to 8 the files A to H; item 0 is rank 8), the edit box laid
// over a cell while it is edited (a child of the grid), and the store button.
#define IDC_FVBOX 600
#define IDC_FVGRID 601
#define IDC_FVGRIDEDIT 602
#define IDC_BTNSAVEFV 603

// Info tab.
#define IDC_LBLVERSION 700
#define IDC_LBLCOOPERATION 701
#define IDC_LBLABOUT 702
#define IDC_ZELKIMAGE 703
#define IDC_LBLZELKWEB 704
// What Classic does, on the General tab, and each settings tab's line about
// its values that act only with Classic off (one per tab, IDC_TABSTYLE order).
#define IDC_LBLCLASSIC 710
#define IDC_LBLCLASSICOFF_FIRST 720

// Bottom row and status bar (part 0: the working setting; part 1: the folder).
#define IDC_BTNLOADSETTING 800
#define IDC_BTNSAVESETTING 801
#define IDC_BTNSETSETTING 802
#define IDC_BTNCLOSE 803
#define IDC_STATUSBAR 804

// The load dialog "Load setting".
#define IDD_LOADSETTING 900
#define IDC_SETTINGTOLOAD 901
#define IDC_BTNLOAD 902
#define IDC_BTNDELETE 903
#define IDC_BTNLOADCLOSE 904

// The input box "Save setting": prompt, answer, OK and Cancel (IDOK, IDCANCEL).
#define IDD_INPUTBOX 910
#define IDC_INPUTPROMPT 911
#define IDC_INPUTTEXT 912

// Resources: the version record, the manifest.
#define IDR_MANIFEST 1
// The program's icon: the first, which Explorer, shortcuts and the Apps list show.
#define IDI_ZELKCONFIG 1
