// Drives the real ZelkConfig.exe (under Wine in CI) through its window
// messages: every tab, values changed and saved, a table edited and stored,
// named settings, the log buttons, a second start and damaged files, each
// checked on the screen's controls and in the files on disk.
//   ZelkConfigGuiTest ZELKCONFIG.EXE [gtest options]
//   ZelkConfigGuiTest ZELKCONFIG.EXE --screenshots   show each tab in turn:
//       prints "tab NAME" and waits for a line on standard input before the next
//   ZelkConfigGuiTest INSTALLED\ZelkConfig.exe --installed   the installed
//       editor, started without a folder, saves beside the engine in its folder
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "ControlIds.h"
#include "GuiDriver.h"

namespace fs = std::filesystem;

namespace {

std::wstring editorProgram;

const wchar_t* const TabNames[] = {L"Style", L"Positional", L"Material", L"General", L"Info"};
constexpr int ItemWhitePawn = 0;
constexpr int ItemBlackPawn = 7;

std::wstring widen(const std::string& text) { return fs::path(text).wstring(); }

std::string narrow(const std::wstring& text) {
    std::string bytes;
    for (wchar_t c : text) bytes += c < 128 ? static_cast<char>(c) : '?';
    return bytes;
}

std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

void writeFile(const fs::path& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary);
    file << content;
}

// The value of key in a settings file's text ("" when missing).
std::string valueOf(const std::string& content, const std::string& key) {
    std::istringstream lines(content);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
    }
    return "";
}

// The width of text in the system's message font at the screen's scale.
int messageFontWidth(const std::wstring& text) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    SIZE size{};
    GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    return size.cx;
}

class EditorTest : public testing::Test {
protected:
    void SetUp() override {
        wchar_t temporary[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temporary);
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::path(temporary) /
                 ("zelkconfig-gui-" + std::string(test->name()) + "-" + std::to_string(GetCurrentProcessId()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }

    void TearDown() override {
        editor.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Starts the editor on the test's folder (or, when the folder is not named,
    // on the one it chooses itself) and waits for its window.
    void start() {
        editor = std::make_unique<EditorProcess>(editorProgram, nameFolder ? L"\"" + folder.wstring() + L"\"" : L"");
        ASSERT_TRUE(editor->started()) << "cannot start " << narrow(editorProgram);
        window = editor->waitForMainWindow();
        ASSERT_NE(window, nullptr) << "the main window did not show";
    }

    // Closes the editor with its close button; edits are discarded when the
    // editor asks about them.
    void close() {
        clickButton(item(IDC_BTNCLOSE));
        HWND question = nullptr;
        waitUntil([&] {
            question = editor->topWindow(L"#32770", L"Zelk Config");
            return question != nullptr || editor->waitForExit(0);
        });
        if (question) pressDialogButton(question, IDNO);
        ASSERT_TRUE(editor->waitForExit()) << "the editor did not end";
        EXPECT_EQ(editor->exitCode(), 0u);
    }

    HWND item(int id) {
        HWND found = control(window, id);
        EXPECT_NE(found, nullptr) << "no control " << id;
        return found;
    }

    HWND page(int index) { return item(IDC_TABSTYLE + index); }

    void showTab(int index) {
        HWND tabs = item(IDC_PAGECONTROL);
        RECT tab = tabRect(*editor, tabs, index);
        clickAt(tabs, {(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
        ASSERT_TRUE(waitUntil([&] { return IsWindowVisible(page(index)) != FALSE; }))
            << "tab " << narrow(TabNames[index]) << " did not show";
    }

    int position(int settingIndex) {
        return static_cast<int>(sendTo(item(IDC_SETTING_FIRST + settingIndex), UDM_GETPOS32, 0, 0));
    }
    std::wstring numberBox(int settingIndex) { return textOf(item(IDC_SETTING_BOX_FIRST + settingIndex)); }
    void setPosition(int settingIndex, int value) {
        sendTo(item(IDC_SETTING_FIRST + settingIndex), UDM_SETPOS32, 0, value);
    }
    bool ticked(int id) { return sendTo(item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    void tick(int id, bool on) { sendTo(item(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }

    std::wstring status(int part = 0) { return statusText(*editor, item(IDC_STATUSBAR), part); }
    bool statusIs(const std::wstring& text) { return status() == text; }

    std::wstring cell(int row, int column) { return listViewText(*editor, item(IDC_FVGRID), row, column); }

    // Opens the cell's in-place editor with a double click.
    HWND editCell(int row, int column) {
        HWND grid = item(IDC_FVGRID);
        RECT place = listViewCellRect(*editor, grid, row, column);
        clickAt(grid, {(place.left + place.right) / 2, (place.top + place.bottom) / 2}, true);
        HWND editorBox = nullptr;
        waitUntil([&] { return (editorBox = control(grid, IDC_FVGRIDEDIT)) != nullptr; });
        return editorBox;
    }

    // Replaces a cell's text by typing it, then Enter.
    void typeIntoCell(int row, int column, const std::wstring& text) {
        HWND box = editCell(row, column);
        ASSERT_NE(box, nullptr) << "the cell editor did not open";
        setText(box, L"");
        typeChars(box, text + L"\r");
        ASSERT_TRUE(waitUntil([&] { return cell(row, column) == text; })) << "cell shows " << narrow(cell(row, column));
    }

    void selectTable(int index) {
        HWND box = item(IDC_FVBOX);
        sendTo(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        PostMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(IDC_FVBOX, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
    }

    // Waits for the program's message box, checks its text and presses a button.
    std::wstring answerBox(int button) {
        HWND box = editor->waitForDialog(L"Zelk Config");
        EXPECT_NE(box, nullptr) << "no message box";
        if (!box) return L"";
        std::wstring text = boxText(box);
        pressDialogButton(box, button);
        EXPECT_TRUE(waitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }));
        return text;
    }

    // Saves under a new name through the input box.
    void saveAs(const std::wstring& name) {
        clickButton(item(IDC_BTNSAVESETTING));
        HWND box = editor->waitForDialog(L"Save setting");
        ASSERT_NE(box, nullptr) << "the input box did not show";
        EXPECT_EQ(textOf(GetDlgItem(box, IDC_INPUTPROMPT)), L"Name or description:");
        setText(GetDlgItem(box, IDC_INPUTTEXT), name);
        pressDialogButton(box, IDOK);
        const std::wstring saved = name == L"Zelk" ? L"Saved Zelk.cfg, the file the engine reads"
                                                   : L"Saved " + name + L".cfg (not the engine's)";
        ASSERT_TRUE(waitUntil([&] { return statusIs(saved); })) << "status: " << narrow(status());
    }

    fs::path folder;
    bool nameFolder = true;
    std::unique_ptr<EditorProcess> editor;
    HWND window = nullptr;
};

TEST_F(EditorTest, everyTabShowsItsControlsWithTheDesignValues) {
    start();
    EXPECT_EQ(textOf(window), L"Zelk Config");
    EXPECT_EQ(status(), L"Working on setting: Zelk");
    // The window opens on the first tab.
    EXPECT_TRUE(IsWindowVisible(page(0)));

    struct Number {
        int index;
        const wchar_t* label;
        int design;
        int minimum;
        int maximum;
    };
    const Number numbers[] = {
        {0, L"Nullmove depth", 2, 1, 9},    {1, L"White Pawn", 100, 1, 1000},   {2, L"White Knight", 300, 1, 1000},
        {3, L"White Rook", 500, 1, 1000},   {4, L"White Bishop", 325, 1, 1000}, {5, L"White Queen", 900, 1, 1000},
        {6, L"Black Queen", 900, 1, 1000},  {7, L"Black Rook", 500, 1, 1000},   {8, L"Black Bishop", 325, 1, 1000},
        {9, L"Black Knight", 300, 1, 1000}, {10, L"Black Pawn", 100, 1, 1000},  {14, L"Book depth", 12, 2, 40},
        {15, L"Hash (MB)", 32, 8, 1024},
    };
    const int tabOf[] = {0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3};
    for (int tab = 0; tab < 5; ++tab) {
        showTab(tab);
        for (int other = 0; other < 5; ++other)
            EXPECT_EQ(IsWindowVisible(page(other)) != FALSE, other == tab) << narrow(TabNames[tab]);
        for (const Number& number : numbers) {
            if (tabOf[number.index] != tab) continue;
            SCOPED_TRACE(narrow(number.label));
            EXPECT_EQ(GetParent(item(IDC_SETTING_FIRST + number.index)), page(tab));
            EXPECT_EQ(textOf(item(IDC_SETTING_LABEL_FIRST + number.index)), number.label);
            EXPECT_EQ(position(number.index), number.design);
            EXPECT_EQ(numberBox(number.index), std::to_wstring(number.design));
            // The number box takes digits only; the arrows stop at the range.
            EXPECT_TRUE(GetWindowLongW(item(IDC_SETTING_BOX_FIRST + number.index), GWL_STYLE) & ES_NUMBER);
            setPosition(number.index, number.maximum + 1);
            EXPECT_EQ(position(number.index), number.maximum);
            setPosition(number.index, number.minimum - 1);
            EXPECT_EQ(position(number.index), number.minimum);
            setPosition(number.index, number.design);
        }
    }

    // General: the three boxes ticked, the log file name and the log buttons.
    for (auto [id, caption] :
         {std::pair{IDC_PONDER, L"Ponder"}, {IDC_OWNBOOK, L"Own book"}, {IDC_LOGGING, L"Logging"}}) {
        EXPECT_TRUE(ticked(id)) << narrow(caption);
        EXPECT_EQ(textOf(item(id)), caption);
    }
    EXPECT_EQ(textOf(item(IDC_LOGFILE)), L"Zelk.log");
    EXPECT_EQ(textOf(item(IDC_SETTING_LABEL_FIRST + 12)), L"Log file");
    EXPECT_EQ(textOf(item(IDC_BTNVIEWLOG)), L"View log");
    EXPECT_EQ(textOf(item(IDC_BTNDELLOG)), L"Delete log");

    // Positional: the fourteen tables, the grid's headers and the white pawn.
    HWND box = item(IDC_FVBOX);
    EXPECT_EQ(sendTo(box, CB_GETCOUNT, 0, 0), 14);
    EXPECT_EQ(sendTo(box, CB_GETCURSEL, 0, 0), 0);
    for (int row = 0; row < 8; ++row) EXPECT_EQ(cell(row, 0), L" " + std::to_wstring(8 - row));
    EXPECT_EQ(cell(1, 4), L"32");  // d7
    EXPECT_EQ(cell(4, 4), L"25");  // d4
    EXPECT_EQ(cell(7, 1), L"0");   // a1
    EXPECT_EQ(textOf(item(IDC_BTNSAVEFV)), L"Set field values");

    // Info: the version from the program's version record, centred labels.
    EXPECT_EQ(textOf(item(IDC_LBLVERSION)), L"Zelk Config 0.0.10");
    // The engine has no web page: no link to one.
    EXPECT_EQ(GetWindowLongW(item(IDC_LBLZELKWEB), GWL_STYLE) & WS_VISIBLE, 0) << "the Info tab links to no page";
    RECT info{};
    GetClientRect(page(4), &info);
    for (int id : {IDC_LBLVERSION, IDC_LBLCOOPERATION, IDC_LBLABOUT, IDC_ZELKIMAGE}) {
        RECT place{};
        GetWindowRect(item(id), &place);
        MapWindowPoints(nullptr, page(4), reinterpret_cast<POINT*>(&place), 2);
        EXPECT_NEAR(place.left + place.right, info.right, 2) << "control " << id << " is not centred";
    }

    // The bottom row.
    const std::pair<int, const wchar_t*> buttons[] = {{IDC_BTNLOADSETTING, L"&Load setting"},
                                                      {IDC_BTNSAVESETTING, L"&Save setting"},
                                                      {IDC_BTNSETSETTING, L"Se&t setting"},
                                                      {IDC_BTNCLOSE, L"&Close"}};
    for (auto [id, caption] : buttons) EXPECT_EQ(textOf(item(id)), caption);
    close();
    // Closing saves nothing.
    EXPECT_FALSE(fs::exists(folder / "Zelk.cfg"));
}

TEST_F(EditorTest, changedValuesAreSavedAndReadBack) {
    start();
    setPosition(0, 5);
    setPosition(15, 128);
    tick(IDC_PONDER, false);
    setText(item(IDC_LOGFILE), L"");
    // Without a settings file the first save asks no name.
    clickButton(item(IDC_BTNSAVESETTING));
    ASSERT_TRUE(waitUntil([&] { return valueOf(readFile(folder / "Zelk.cfg"), "Ponder") == "false"; }));
    std::string saved = readFile(folder / "Zelk.cfg");
    EXPECT_TRUE(saved.starts_with("[Zelk]\r\nNullmove=5\r\nWhitePawn=100\r\n")) << saved;
    EXPECT_EQ(valueOf(saved, "Hash"), "128");
    EXPECT_EQ(valueOf(saved, "Logging"), "true");
    // An empty log file box is saved as the default name and shows it.
    EXPECT_EQ(valueOf(saved, "Logfile"), "Zelk.log");
    EXPECT_EQ(textOf(item(IDC_LOGFILE)), L"Zelk.log");
    close();

    start();
    EXPECT_EQ(position(0), 5);
    EXPECT_EQ(numberBox(0), L"5");
    EXPECT_EQ(position(15), 128);
    EXPECT_FALSE(ticked(IDC_PONDER));
    EXPECT_TRUE(ticked(IDC_OWNBOOK));
    close();
}

TEST_F(EditorTest, fileValuesAreReadAsTheEngineReadsThem) {
    // Logging=1 is on for the engine, so the box shows ticked; a value that
    // is no number leaves the design value, one out of range is clamped.
    writeFile(folder / "Zelk.cfg",
              "; my settings\r\n[Zelk]\r\nLogging=1\r\nPonder=TRUE\r\nOwnBook=no\r\n"
              "Nullmove=abc\r\nHash=2000\r\nBookDepth=7\r\nLogfile=games\\zelk.txt\r\n");
    start();
    EXPECT_TRUE(ticked(IDC_LOGGING));
    EXPECT_TRUE(ticked(IDC_PONDER));
    EXPECT_FALSE(ticked(IDC_OWNBOOK));
    EXPECT_EQ(position(0), 2);
    EXPECT_EQ(position(15), 1024);
    EXPECT_EQ(position(14), 7);
    EXPECT_EQ(textOf(item(IDC_LOGFILE)), L"games\\zelk.txt");
    close();
}

// The Classic box with its sentence, ticked for a file without the key,
// saved as the engine reads it; the tabs' lines about what acts only with
// Classic off.
TEST_F(EditorTest, classicBoxAndTheTabsThatDependOnIt) {
    writeFile(folder / "Zelk.cfg", "[Zelk]\r\nHash=64\r\n");
    start();
    showTab(3);
    EXPECT_EQ(GetParent(item(IDC_CLASSIC)), page(3));
    EXPECT_EQ(textOf(item(IDC_CLASSIC)), L"Classic");
    EXPECT_TRUE(ticked(IDC_CLASSIC));
    EXPECT_NE(textOf(item(IDC_LBLCLASSIC)).find(L"Classic on, Zelk plays as it always has"), std::wstring::npos)
        << narrow(textOf(item(IDC_LBLCLASSIC)));
    RECT box{}, sentence{};
    GetWindowRect(item(IDC_CLASSIC), &box);
    GetWindowRect(item(IDC_LBLCLASSIC), &sentence);
    EXPECT_GE(sentence.top, box.bottom) << "the sentence is not below the box";

    const std::pair<int, const wchar_t*> notes[] = {
        {0, L"The null move acts only with Classic off (General tab)."},
        {1, L"These tables act only with Classic off (General tab)."},
        {3, L"Ponder, the book and the hash act only with Classic off."},
    };
    for (auto [tab, note] : notes) {
        HWND label = control(page(tab), IDC_LBLCLASSICOFF_FIRST + tab);
        ASSERT_NE(label, nullptr) << narrow(TabNames[tab]);
        EXPECT_EQ(textOf(label), note);
        showTab(tab);
        EXPECT_TRUE(IsWindowVisible(label)) << narrow(TabNames[tab]);
    }
    EXPECT_EQ(control(page(2), IDC_LBLCLASSICOFF_FIRST + 2), nullptr) << "the Material tab's values always act";

    // With the file gone, the save writes it again without asking a name.
    fs::remove(folder / "Zelk.cfg");
    tick(IDC_CLASSIC, false);
    clickButton(item(IDC_BTNSAVESETTING));
    EXPECT_TRUE(waitUntil([&] { return valueOf(readFile(folder / "Zelk.cfg"), "Classic") == "false"; }))
        << readFile(folder / "Zelk.cfg");
    close();

    writeFile(folder / "Zelk.cfg", "[Zelk]\r\nClassic=0\r\n");
    start();
    EXPECT_FALSE(ticked(IDC_CLASSIC));
    close();
}

// The heat map behind the grid, read off the screen: each square's colour
// follows its value, and a cell edited changes colour at once.
TEST_F(EditorTest, tableSquaresAreColouredByValue) {
    start();
    showTab(1);
    HWND grid = item(IDC_FVGRID);
    // A point of the cell's background on the screen, clear of its
    // right-aligned digits.
    auto colourAt = [&](int row, int column) {
        RECT place = listViewCellRect(*editor, grid, row, column);
        POINT point{place.left + 3, (place.top + place.bottom) / 2};
        ClientToScreen(grid, &point);
        HDC screen = GetDC(nullptr);
        COLORREF colour = GetPixel(screen, point.x, point.y);
        ReleaseDC(nullptr, screen);
        return colour;
    };
    auto looksLike = [](COLORREF seen, int red, int green, int blue) {
        return std::abs(GetRValue(seen) - red) <= 8 && std::abs(GetGValue(seen) - green) <= 8 &&
               std::abs(GetBValue(seen) - blue) <= 8;
    };
    auto describe = [](COLORREF c) {
        return std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," + std::to_string(GetBValue(c));
    };
    // The white pawn: 0 on a1 is white, 32 on d7 the warmest.
    EXPECT_TRUE(waitUntil([&] { return looksLike(colourAt(1, 4), 255, 128, 96); })) << describe(colourAt(1, 4));
    EXPECT_TRUE(looksLike(colourAt(7, 1), 255, 255, 255)) << describe(colourAt(7, 1));
    typeIntoCell(7, 1, L"-64");
    // The current cell is highlighted: it moves up, off the edited square.
    PostMessageW(grid, WM_KEYDOWN, VK_UP, 0);
    PostMessageW(grid, WM_KEYUP, VK_UP, 0);
    EXPECT_TRUE(waitUntil([&] { return looksLike(colourAt(7, 1), 104, 152, 255); })) << describe(colourAt(7, 1));
    // d7's 32 is now half the largest value.
    EXPECT_TRUE(waitUntil([&] { return looksLike(colourAt(1, 4), 255, 192, 176); })) << describe(colourAt(1, 4));
    close();
}

TEST_F(EditorTest, tableEditedAndStored) {
    start();
    showTab(1);
    typeIntoCell(0, 1, L"-12");  // a8
    typeIntoCell(7, 8, L"007");  // h1

    // A typed letter is refused with a box and never reaches the cell.
    HWND box = editCell(3, 3);
    ASSERT_NE(box, nullptr);
    typeChars(box, L"x");
    EXPECT_EQ(answerBox(IDOK), L"This is a not allowed field value!");
    typeChars(box, L"\x1b");  // Escape keeps the cell as it was
    ASSERT_TRUE(waitUntil([&] { return control(item(IDC_FVGRID), IDC_FVGRIDEDIT) == nullptr; }));
    EXPECT_EQ(cell(3, 3), L"16");

    clickButton(item(IDC_BTNSAVEFV));
    ASSERT_TRUE(waitUntil([&] { return !valueOf(readFile(folder / "Zelk.cfg"), "WhitePawnFields").empty(); }));
    std::string table = valueOf(readFile(folder / "Zelk.cfg"), "WhitePawnFields");
    std::vector<std::string> entries;
    std::istringstream parts(table);
    for (std::string part; std::getline(parts, part, ',');) entries.push_back(part);
    ASSERT_EQ(entries.size(), 120u) << table;
    EXPECT_EQ(entries[21], "-12");
    EXPECT_EQ(entries[98], "007");  // stored as typed
    EXPECT_EQ(entries[0], "0");
    EXPECT_EQ(entries[119], "0");
    // Only the table is stored by its button.
    EXPECT_EQ(valueOf(readFile(folder / "Zelk.cfg"), "Nullmove"), "");

    // A cell holding a minus sign alone blocks the store.
    std::string before = readFile(folder / "Zelk.cfg");
    typeIntoCell(2, 2, L"-");
    clickButton(item(IDC_BTNSAVEFV));
    EXPECT_EQ(answerBox(IDOK), L"There is a not allowed field value!");
    EXPECT_EQ(readFile(folder / "Zelk.cfg"), before);

    // Another table and back: the edit that was not stored goes when the
    // user says so, and the stored values come from the file.
    selectTable(ItemBlackPawn);
    EXPECT_EQ(answerBox(IDNO),
              L"The table \"White Pawn\" has changes that are not stored.\nStore them before they are lost?");
    ASSERT_TRUE(waitUntil([&] { return cell(6, 4) == L"32"; })) << "black pawn d2: " << narrow(cell(6, 4));
    selectTable(ItemWhitePawn);
    ASSERT_TRUE(waitUntil([&] { return cell(0, 1) == L"-12"; }));
    EXPECT_EQ(cell(7, 8), L"7");
    close();
}

TEST_F(EditorTest, namedSettingSavedLoadedAndMadeActive) {
    start();
    clickButton(item(IDC_BTNSAVESETTING));
    ASSERT_TRUE(waitUntil([&] { return fs::exists(folder / "Zelk.cfg"); }));
    setPosition(0, 7);
    saveAs(L"fast");
    ASSERT_TRUE(waitUntil([&] { return valueOf(readFile(folder / "fast.cfg"), "Nullmove") == "7"; }));
    EXPECT_EQ(valueOf(readFile(folder / "Zelk.cfg"), "Nullmove"), "2");

    // Back to the active file through the load dialog.
    clickButton(item(IDC_BTNLOADSETTING));
    HWND dialog = editor->waitForDialog(L"Load setting");
    ASSERT_NE(dialog, nullptr);
    HWND list = GetDlgItem(dialog, IDC_SETTINGTOLOAD);
    ASSERT_EQ(sendTo(list, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(listBoxText(list, 0), L"fast");
    EXPECT_EQ(listBoxText(list, 1), L"Zelk");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_BTNDELETE)));
    sendTo(list, LB_SETCURSEL, 1, 0);
    pressDialogButton(dialog, IDC_BTNLOAD);
    ASSERT_TRUE(waitUntil([&] { return statusIs(L"Working on setting: Zelk"); }));
    EXPECT_EQ(position(0), 2);

    // Load the named setting and make it the active one.
    clickButton(item(IDC_BTNLOADSETTING));
    dialog = editor->waitForDialog(L"Load setting");
    ASSERT_NE(dialog, nullptr);
    sendTo(GetDlgItem(dialog, IDC_SETTINGTOLOAD), LB_SETCURSEL, 0, 0);
    pressDialogButton(dialog, IDC_BTNLOAD);
    ASSERT_TRUE(waitUntil([&] { return statusIs(L"Working on setting: fast"); }));
    EXPECT_EQ(position(0), 7);
    clickButton(item(IDC_BTNSETSETTING));
    EXPECT_EQ(answerBox(IDOK), L"The setting \"fast\" is active now: " + (folder / "Zelk.cfg").wstring() +
                                   L" holds what fast.cfg holds, and the engine reads it.");
    ASSERT_TRUE(waitUntil([&] { return readFile(folder / "Zelk.cfg") == readFile(folder / "fast.cfg"); }));
    EXPECT_EQ(status(), L"Working on setting: fast");

    // Closing the load dialog changes nothing.
    clickButton(item(IDC_BTNLOADSETTING));
    dialog = editor->waitForDialog(L"Load setting");
    ASSERT_NE(dialog, nullptr);
    sendTo(GetDlgItem(dialog, IDC_SETTINGTOLOAD), LB_SETCURSEL, 1, 0);
    pressDialogButton(dialog, IDC_BTNLOADCLOSE);
    ASSERT_TRUE(waitUntil([&] { return !IsWindow(dialog); }));
    EXPECT_EQ(status(), L"Working on setting: fast");

    // A cancelled input box saves nothing.
    clickButton(item(IDC_BTNSAVESETTING));
    HWND input = editor->waitForDialog(L"Save setting");
    ASSERT_NE(input, nullptr);
    setText(GetDlgItem(input, IDC_INPUTTEXT), L"never");
    pressDialogButton(input, IDCANCEL);
    ASSERT_TRUE(waitUntil([&] { return !IsWindow(input); }));
    EXPECT_FALSE(fs::exists(folder / "never.cfg"));
    close();
}

TEST_F(EditorTest, statusBarShowsTheWholeSettingName) {
    writeFile(folder / "Zelk.cfg", "[Zelk]\r\n");
    start();
    for (const wchar_t* name : {L"knight320", L"v1.5 tournament"}) {
        saveAs(name);
        std::wstring text = std::wstring(L"Saved ") + name + L".cfg (not the engine's)";
        RECT part = statusPartRect(*editor, item(IDC_STATUSBAR), 0);
        EXPECT_GE(part.right - part.left, messageFontWidth(text)) << narrow(name) << " is cut short";
        // The folder is named in the panel beside it.
        EXPECT_FALSE(status(1).empty());
    }
    close();
}

TEST_F(EditorTest, logIsShownAndDeleted) {
    start();
    showTab(3);
    const std::wstring log = (folder / "Zelk.log").wstring();
    // No log yet: both buttons say so.
    for (int button : {IDC_BTNVIEWLOG, IDC_BTNDELLOG}) {
        clickButton(item(button));
        EXPECT_EQ(answerBox(IDOK), L"Log file not found.\r\n<" + log + L">");
    }

    writeFile(folder / "Zelk.log", "a line of the engine's log\r\n");
    // Viewing opens the log in the text editor.
    clickButton(item(IDC_BTNVIEWLOG));
    HWND viewer = nullptr;
    EXPECT_TRUE(waitUntil([&] {
        viewer = FindWindowW(nullptr, L"Zelk.log - Notepad");
        return viewer != nullptr;
    })) << "the log did not open";
    if (viewer) PostMessageW(viewer, WM_CLOSE, 0, 0);

    // Deleting asks first; No keeps the file, Yes deletes it.
    clickButton(item(IDC_BTNDELLOG));
    EXPECT_EQ(answerBox(IDNO), L"Delete log file?\r\n<" + log + L">");
    EXPECT_TRUE(fs::exists(folder / "Zelk.log"));
    clickButton(item(IDC_BTNDELLOG));
    EXPECT_EQ(answerBox(IDYES), L"Delete log file?\r\n<" + log + L">");
    EXPECT_TRUE(waitUntil([&] { return !fs::exists(folder / "Zelk.log"); }));
    close();
}

TEST_F(EditorTest, closeAsksBeforeEditsGo) {
    writeFile(folder / "Zelk.cfg", "[Zelk]\r\nNullmove=2\r\n");
    const std::wstring question =
        L"The setting \"Zelk\" has changes that are not saved.\nSave them before they are lost?";
    start();
    setPosition(0, 7);
    // Cancel keeps the window and the edit.
    clickButton(item(IDC_BTNCLOSE));
    EXPECT_EQ(answerBox(IDCANCEL), question);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(position(0), 7);
    // Yes saves, then the window closes.
    clickButton(item(IDC_BTNCLOSE));
    EXPECT_EQ(answerBox(IDYES), question);
    ASSERT_TRUE(editor->waitForExit());
    EXPECT_EQ(valueOf(readFile(folder / "Zelk.cfg"), "Nullmove"), "7");

    // A table edited and not stored counts as an edit; No lets it go.
    start();
    showTab(1);
    typeIntoCell(0, 1, L"-9");
    const std::string before = readFile(folder / "Zelk.cfg");
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(answerBox(IDNO), question);
    ASSERT_TRUE(editor->waitForExit());
    EXPECT_EQ(readFile(folder / "Zelk.cfg"), before);
}

TEST_F(EditorTest, namesAreCheckedAndReplacingAsks) {
    writeFile(folder / "Zelk.cfg", "[Zelk]\r\nHash=32\r\n");
    writeFile(folder / "fast.cfg", "[Zelk]\r\nHash=512\r\n");
    start();
    const struct {
        const wchar_t* name;
        const wchar_t* why;
    } refused[] = {{L"x:y", L"it contains \":\""},
                   {L"what?", L"it contains \"?\""},
                   {L"con", L"Windows keeps the name CON for a device"}};
    for (const auto& c : refused) {
        clickButton(item(IDC_BTNSAVESETTING));
        HWND box = editor->waitForDialog(L"Save setting");
        ASSERT_NE(box, nullptr);
        setText(GetDlgItem(box, IDC_INPUTTEXT), c.name);
        pressDialogButton(box, IDOK);
        EXPECT_EQ(answerBox(IDOK), std::wstring(L"\"") + c.name + L"\" cannot be used as a setting name: " + c.why +
                                       L".\nA name may not contain / \\ : * ? \" < > |, control characters or \"..\".");
        EXPECT_EQ(status(), L"Working on setting: Zelk");
    }
    EXPECT_EQ(fs::directory_iterator(folder) == fs::directory_iterator(), false);
    EXPECT_FALSE(fs::exists(folder / "x"));

    setPosition(15, 64);
    const std::wstring replace =
        L"The setting \"fast\" exists already.\nReplace it?\r\n<" + (folder / "fast.cfg").wstring() + L">";
    for (int answer : {IDNO, IDYES}) {
        clickButton(item(IDC_BTNSAVESETTING));
        HWND box = editor->waitForDialog(L"Save setting");
        ASSERT_NE(box, nullptr);
        setText(GetDlgItem(box, IDC_INPUTTEXT), L"fast");
        pressDialogButton(box, IDOK);
        EXPECT_EQ(answerBox(answer), replace);
    }
    ASSERT_TRUE(waitUntil([&] { return valueOf(readFile(folder / "fast.cfg"), "Hash") == "64"; }));
    ASSERT_TRUE(waitUntil([&] { return statusIs(L"Saved fast.cfg (not the engine's)"); }));
    close();
}

TEST_F(EditorTest, loadDialogDeletesAndLoadsOnADoubleClick) {
    writeFile(folder / "Zelk.cfg", "[Zelk]\r\nHash=32\r\n");
    writeFile(folder / "fast.cfg", "[Zelk]\r\nHash=64\r\n");
    writeFile(folder / "slow.cfg", "[Zelk]\r\nHash=8\r\n");
    start();
    clickButton(item(IDC_BTNLOADSETTING));
    HWND dialog = editor->waitForDialog(L"Load setting");
    ASSERT_NE(dialog, nullptr);
    HWND list = GetDlgItem(dialog, IDC_SETTINGTOLOAD);
    HWND remove = GetDlgItem(dialog, IDC_BTNDELETE);
    auto select = [&](int line) {
        sendTo(list, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
        sendTo(dialog, WM_COMMAND, MAKEWPARAM(IDC_SETTINGTOLOAD, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    };
    // The file the engine reads cannot be deleted here.
    select(2);
    EXPECT_EQ(listBoxText(list, 2), L"Zelk");
    EXPECT_FALSE(IsWindowEnabled(remove));
    select(1);
    EXPECT_TRUE(IsWindowEnabled(remove));
    clickButton(remove);
    EXPECT_EQ(answerBox(IDYES), L"Delete the setting \"slow\"?\r\n<" + (folder / "slow.cfg").wstring() + L">");
    ASSERT_TRUE(waitUntil([&] { return !fs::exists(folder / "slow.cfg"); }));
    ASSERT_EQ(sendTo(list, LB_GETCOUNT, 0, 0), 2);

    // A double click on a line loads it.
    RECT line{};
    sendTo(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&line));
    EXPECT_EQ(listBoxText(list, 0), L"fast");
    clickAt(list, {(line.left + line.right) / 2, (line.top + line.bottom) / 2});
    clickAt(list, {(line.left + line.right) / 2, (line.top + line.bottom) / 2}, true);
    ASSERT_TRUE(waitUntil([&] { return statusIs(L"Working on setting: fast"); })) << narrow(status());
    EXPECT_EQ(position(15), 64);
    close();
}

TEST_F(EditorTest, gridMovesCellByCellAndTakesTyping) {
    start();
    showTab(1);
    HWND grid = item(IDC_FVGRID);
    // From a8, two to the right and one down: c7.
    for (WPARAM key : {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_LEFT, VK_RIGHT}) PostMessageW(grid, WM_KEYDOWN, key, 1);
    typeChars(grid, L"5");
    HWND box = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (box = control(grid, IDC_FVGRIDEDIT)) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return textOf(box) == L"5"; })) << narrow(textOf(box));
    typeChars(box, L"0\r");
    ASSERT_TRUE(waitUntil([&] { return cell(1, 3) == L"50"; })) << narrow(cell(1, 3));
    EXPECT_EQ(cell(1, 2), L"15");
    // The current cell stays where the edit ended; a letter is refused there.
    typeChars(grid, L"x");
    EXPECT_EQ(answerBox(IDOK), L"This is a not allowed field value!");
    box = control(grid, IDC_FVGRIDEDIT);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(textOf(box), L"50");
    typeChars(box, L"\x1b");
    ASSERT_TRUE(waitUntil([&] { return control(grid, IDC_FVGRIDEDIT) == nullptr; }));
    EXPECT_EQ(cell(1, 3), L"50");

    // Another table with the edit not stored asks first: Cancel stays.
    const std::wstring question =
        L"The table \"White Pawn\" has changes that are not stored.\nStore them before they are lost?";
    selectTable(1);
    EXPECT_EQ(answerBox(IDCANCEL), question);
    EXPECT_EQ(sendTo(item(IDC_FVBOX), CB_GETCURSEL, 0, 0), ItemWhitePawn);
    EXPECT_EQ(cell(1, 3), L"50");
    // Yes stores the table, then shows the other.
    selectTable(1);
    EXPECT_EQ(answerBox(IDYES), question);
    ASSERT_TRUE(waitUntil([&] { return cell(0, 1) == L"-7"; })) << narrow(cell(0, 1));
    std::string table = valueOf(readFile(folder / "Zelk.cfg"), "WhitePawnFields");
    EXPECT_NE(table.find(",15,50,"), std::string::npos) << table;
    close();
}

TEST_F(EditorTest, numberBoxesTakeTypedValuesWithinTheirRange) {
    start();
    const struct {
        int index;
        int tab;
        const wchar_t* typed;
        int value;
    } cases[] = {{1, 2, L"250", 250}, {0, 0, L"7", 7}, {0, 0, L"0", 1}, {14, 3, L"99", 40}, {15, 3, L"2000", 1024}};
    for (const auto& c : cases) {
        showTab(c.tab);
        HWND box = item(IDC_SETTING_BOX_FIRST + c.index);
        EXPECT_FALSE(GetWindowLongW(box, GWL_STYLE) & ES_READONLY);
        sendTo(box, EM_SETSEL, 0, -1);
        typeChars(box, c.typed);
        typeChars(box, L"a-");  // not digits: the box keeps them out
        ASSERT_TRUE(waitUntil([&] { return textOf(box) == c.typed; })) << narrow(textOf(box));
        clickButton(item(IDC_BTNSAVESETTING));
        const char* key = c.index == 0 ? "Nullmove" : c.index == 1 ? "WhitePawn" : c.index == 14 ? "BookDepth" : "Hash";
        ASSERT_TRUE(waitUntil([&] { return valueOf(readFile(folder / "Zelk.cfg"), key) == std::to_string(c.value); }))
            << key << ": " << valueOf(readFile(folder / "Zelk.cfg"), key);
        EXPECT_EQ(position(c.index), c.value);
        EXPECT_EQ(numberBox(c.index), std::to_wstring(c.value));
        if (fs::exists(folder / "Zelk.cfg")) {
            // Later saves ask a name: the active file is the one being edited.
            fs::remove(folder / "Zelk.cfg");
        }
    }
    close();
}

TEST_F(EditorTest, ctrlTabChangesTabs) {
    start();
    SetForegroundWindow(window);
    ASSERT_TRUE(waitUntil([&] { return GetForegroundWindow() == window; }));
    HWND tabs = item(IDC_PAGECONTROL);
    auto press = [](bool shift) {
        std::vector<INPUT> keys;
        auto key = [&](WORD code, bool up) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = code;
            input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            keys.push_back(input);
        };
        key(VK_CONTROL, false);
        if (shift) key(VK_SHIFT, false);
        key(VK_TAB, false);
        key(VK_TAB, true);
        if (shift) key(VK_SHIFT, true);
        key(VK_CONTROL, true);
        SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
    };
    for (int expected : {1, 2, 3, 4, 0}) {
        press(false);
        ASSERT_TRUE(waitUntil([&] { return sendTo(tabs, TCM_GETCURSEL, 0, 0) == expected; })) << expected;
        EXPECT_TRUE(IsWindowVisible(page(expected)));
    }
    for (int expected : {4, 3}) {
        press(true);
        ASSERT_TRUE(waitUntil([&] { return sendTo(tabs, TCM_GETCURSEL, 0, 0) == expected; })) << expected;
    }
    close();
}

TEST_F(EditorTest, logNamesTheEngineWouldCutAreRefused) {
    writeFile(folder / "Zelk.cfg", "[Zelk]\r\nLogfile=Zelk.log\r\n");
    start();
    setText(item(IDC_LOGFILE), L"my log.txt");
    clickButton(item(IDC_BTNSAVESETTING));
    HWND box = editor->waitForDialog(L"Save setting");
    ASSERT_NE(box, nullptr);
    setText(GetDlgItem(box, IDC_INPUTTEXT), L"Zelk");
    pressDialogButton(box, IDOK);
    EXPECT_EQ(answerBox(IDOK),
              L"The log file name \"my log.txt\" cannot be used: the engine ends a log name at a blank, "
              L"so it would write its log to another file.\nNothing was saved.");
    EXPECT_EQ(readFile(folder / "Zelk.cfg"), "[Zelk]\r\nLogfile=Zelk.log\r\n");
    close();
}

TEST_F(EditorTest, secondStartEndsAtOnceAndLeavesTheFirst) {
    start();
    setPosition(0, 4);
    // Put away by the user, the first window comes forward again.
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(waitUntil([&] { return IsIconic(window) != FALSE; }));
    EditorProcess second(editorProgram, L"\"" + folder.wstring() + L"\"");
    ASSERT_TRUE(second.started());
    ASSERT_TRUE(second.waitForExit()) << "the second copy did not end";
    EXPECT_EQ(second.exitCode(), 0u);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(waitUntil([&] { return IsIconic(window) == FALSE && IsWindowVisible(window); }));
    EXPECT_EQ(position(0), 4);
    close();
    // With the first copy gone, a new start shows its window again.
    start();
    close();
}

TEST_F(EditorTest, damagedFilesAreReportedOverTheWindow) {
    // A stored table that is not all numbers: reported once the window shows,
    // and the grid shows the table's defaults.
    writeFile(folder / "Zelk.cfg", "[Zelk]\r\nNullmove=3\r\nWhitePawnFields=0,0,x,0\r\n");
    start();
    std::wstring report = answerBox(IDOK);
    EXPECT_NE(report.find(L"is damaged"), std::wstring::npos) << narrow(report);
    EXPECT_NE(report.find(L"WhitePawnFields"), std::wstring::npos) << narrow(report);
    EXPECT_EQ(position(0), 3);
    EXPECT_EQ(cell(1, 4), L"32");
    close();
}

TEST_F(EditorTest, unreadableSettingsFileIsReportedOnce) {
    // A folder where the file should be cannot be read as one.
    fs::create_directory(folder / "Zelk.cfg");
    start();
    std::wstring report = answerBox(IDOK);
    EXPECT_NE(report.find(L"Zelk.cfg"), std::wstring::npos) << narrow(report);
    // One report only: no second box follows.
    Sleep(0);
    EXPECT_FALSE(waitUntil([&] { return editor->topWindow(L"#32770", L"Zelk Config") != nullptr; }, 1500));
    EXPECT_EQ(position(0), 2);
    close();
}

// The installed editor, started as the Start-menu entry starts it: without a
// folder it works in its own, the installation's, where the engine beside it
// reads what it saves. The folder and what is saved there stay for the engine
// and the uninstaller that follow.
class InstalledEditorTest : public EditorTest {
protected:
    void SetUp() override {
        folder = fs::path(editorProgram).parent_path();
        nameFolder = false;
    }
    void TearDown() override { editor.reset(); }
};

TEST_F(InstalledEditorTest, savesTheSettingsBesideTheEngine) {
    ASSERT_FALSE(fs::exists(folder / "Zelk.cfg"))
        << narrow(folder.wstring()) << " holds a Zelk.cfg before the first save";
    start();
    EXPECT_EQ(status(), L"Working on setting: Zelk");
    setPosition(2, 320);  // White Knight
    // The first save writes Zelk.cfg without asking a name.
    clickButton(item(IDC_BTNSAVESETTING));
    EXPECT_TRUE(waitUntil([&] { return valueOf(readFile(folder / "Zelk.cfg"), "WhiteKnight") == "320"; }))
        << "expected WhiteKnight=320 in " << narrow((folder / "Zelk.cfg").wstring()) << ", found:\n"
        << readFile(folder / "Zelk.cfg");

    // A named setting beside it; Zelk.cfg stays the active one.
    setPosition(9, 310);  // Black Knight
    saveAs(L"tournament");
    EXPECT_TRUE(waitUntil([&] { return valueOf(readFile(folder / "tournament.cfg"), "BlackKnight") == "310"; }))
        << "expected BlackKnight=310 in tournament.cfg, found:\n"
        << readFile(folder / "tournament.cfg");
    EXPECT_EQ(valueOf(readFile(folder / "Zelk.cfg"), "BlackKnight"), "300");
    close();
}

// Shows each tab in turn for a screenshot taken from outside.
int showTabsForScreenshots() {
    wchar_t temporary[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temporary);
    fs::path folder = fs::path(temporary) / "zelkconfig-screenshots";
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The white pawn's top rank holds the widest values a cell takes.
    std::string table;
    for (int square = 0; square < 120; ++square)
        table += (square ? "," : "") + std::string(square >= 21 && square <= 28 ? "-32768" : "0");
    writeFile(folder / "Zelk.cfg",
              "[Zelk]\r\nLogging=1\r\nPonder=true\r\nOwnBook=true\r\nWhitePawnFields=" + table + "\r\n");
    EditorProcess editor(editorProgram, L"\"" + folder.wstring() + L"\"");
    HWND window = editor.waitForMainWindow();
    if (!window) return 1;
    HWND tabs = control(window, IDC_PAGECONTROL);
    for (int tab = 0; tab < 5; ++tab) {
        RECT place = tabRect(editor, tabs, tab);
        clickAt(tabs, {(place.left + place.right) / 2, (place.top + place.bottom) / 2});
        HWND page = control(window, IDC_TABSTYLE + tab);
        if (!waitUntil([&] { return IsWindowVisible(page) != FALSE; })) return 1;
        // Drawn before the picture is taken.
        sendTo(window, WM_NULL, 0, 0);
        Sleep(500);
        std::cout << "tab " << narrow(TabNames[tab]) << std::endl;
        std::string line;
        if (!std::getline(std::cin, line)) break;
    }

    // The boxes and dialogs that keep the user's work, each shown until the
    // picture is taken, then answered so that nothing changes.
    writeFile(folder / "fast.cfg", "[Zelk]\r\nHash=64\r\n");
    writeFile(folder / "slow.cfg", "[Zelk]\r\nHash=8\r\n");
    auto shown = [&](const char* name, HWND box) {
        if (!box) return false;
        sendTo(box, WM_NULL, 0, 0);
        Sleep(500);
        std::cout << "dialog " << name << std::endl;
        std::string line;
        return static_cast<bool>(std::getline(std::cin, line));
    };
    sendTo(control(window, IDC_SETTING_FIRST), UDM_SETPOS32, 0, 5);
    clickButton(control(window, IDC_BTNCLOSE));
    HWND box = editor.waitForDialog(L"Zelk Config");
    if (!shown("close-question", box)) return 1;
    pressDialogButton(box, IDCANCEL);

    auto saveAs = [&](const wchar_t* name) {
        clickButton(control(window, IDC_BTNSAVESETTING));
        HWND input = editor.waitForDialog(L"Save setting");
        if (!input) return HWND{};
        setText(GetDlgItem(input, IDC_INPUTTEXT), name);
        pressDialogButton(input, IDOK);
        return editor.waitForDialog(L"Zelk Config");
    };
    box = saveAs(L"x:y");
    if (!shown("name-refused", box)) return 1;
    pressDialogButton(box, IDOK);
    box = saveAs(L"fast");
    if (!shown("replace-question", box)) return 1;
    pressDialogButton(box, IDYES);
    waitUntil([&] { return !IsWindow(box); });
    if (!shown("saved-status", window)) return 1;

    clickButton(control(window, IDC_BTNLOADSETTING));
    box = editor.waitForDialog(L"Load setting");
    if (!box) return 1;
    sendTo(GetDlgItem(box, IDC_SETTINGTOLOAD), LB_SETCURSEL, 1, 0);  // slow, which may be deleted
    sendTo(box, WM_COMMAND, MAKEWPARAM(IDC_SETTINGTOLOAD, LBN_SELCHANGE),
           reinterpret_cast<LPARAM>(GetDlgItem(box, IDC_SETTINGTOLOAD)));
    if (!shown("load-dialog", box)) return 1;
    pressDialogButton(box, IDC_BTNLOADCLOSE);
    editor.kill();
    fs::remove_all(folder);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "Usage: ZelkConfigGuiTest ZELKCONFIG.EXE [--screenshots | --installed] [gtest options]\n";
        return 2;
    }
    editorProgram = widen(argv[1]);
    if (argc > 2 && std::string(argv[2]) == "--screenshots") return showTabsForScreenshots();
    // The installed editor's test runs alone, on an installation; the others
    // never touch the folder the editor was started from.
    const bool installed = argc > 2 && std::string(argv[2]) == "--installed";
    if (installed) {
        for (int i = 2; i + 1 < argc; ++i) argv[i] = argv[i + 1];
        argv[--argc] = nullptr;
    }
    // The editor opens the log in the program the system names for a .log
    // file; a fresh system may name none, and then it is plain text, as on
    // an installed Windows.
    HKEY known = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L".log", 0, KEY_READ, &known) == ERROR_SUCCESS) {
        RegCloseKey(known);
    } else {
        const wchar_t plainText[] = L"txtfile";
        RegSetKeyValueW(HKEY_CLASSES_ROOT, L".log", nullptr, REG_SZ, plainText, sizeof plainText);
    }
    GTEST_FLAG_SET(filter, installed ? "InstalledEditorTest.*" : "-InstalledEditorTest.*");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
