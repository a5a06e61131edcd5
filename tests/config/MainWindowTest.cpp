// The main window as a whole: its start-up, controls and status bar, the
// Style and Material tabs' values saved to and read from the working file, the
// failures of that file, and the engine reading what the window saved.
#include <cerrno>
#include <cstring>

#include "ElidedLabel.h"
#include "FileSizeLimit.h"
#include "TempFolder.h"
#include "WindowTest.h"

// The slots work on the folder, window and answers of the base class. The usual order in a slot is
// to write the settings file first, where one is wanted, because the window reads it while it
// opens, and to queue an answer before the click that raises a box, because the checks after the
// click expect the box to be gone.
class MainWindowTest : public WindowTest {
    Q_OBJECT

private slots:
    void startsWithDesignValuesWithoutAFile();
    void windowHasItsControlsCaptionsAndRanges();
    void firstSaveCreatesTheActiveFileAndTheNextAsksAName();
    void changedValuesAreSavedAndReadBack();
    // Qt Test calls a slot ending in _data first and then runs the slot of the same name without
    // that ending once for each row it added.
    void fileValuesShown_data();
    void fileValuesShown();
    void closeAsksBeforeEditsGo_data();
    void closeAsksBeforeEditsGo();
    void numberBoxesTakeTypedValuesWithinTheirRange();
    void ctrlTabChangesTabs();
    void unwritableFileShowsAnError();
    void unreadableFileGivesOneMessageOverTheWindow();
    void failedSaveLeavesTheOldFile();
    void byteOrderMarkIsRead();
    void statusBarNamesTheFolderAndElidesLongTexts();
    void statusBarShowsTheSettingsNameWhole_data();
    void statusBarShowsTheSettingsNameWhole();
    void engineReadsWhatTheToolSaved();
};

// The folder is empty here, so the values come from the program itself, while Zelk.cfg is already
// named as both the main and the working file although it does not exist yet.
void MainWindowTest::startsWithDesignValuesWithoutAFile() {
    openWindow();
    const QList<QPair<const char*, int>> numbers = {
        {"Nullmove", 2},     {"WhitePawn", 100},  {"WhiteKnight", 300}, {"WhiteRook", 500},   {"WhiteBishop", 325},
        {"WhiteQueen", 900}, {"BlackQueen", 900}, {"BlackRook", 500},   {"BlackBishop", 325}, {"BlackKnight", 300},
        {"BlackPawn", 100},  {"BookDepth", 12},   {"Hash", 32},
    };
    for (const auto& [key, value] : numbers) {
        // A failed QVERIFY2 returns from the slot, so a missing control is reported by its key and
        // the next line does not use a null pointer.
        QVERIFY2(upDown(key), key);
        QCOMPARE(upDown(key)->value(), value);
    }
    for (const char* key : {"Logging", "OwnBook", "Ponder"}) QVERIFY2(checkBox(key)->isChecked(), key);
    QCOMPARE(find<QLineEdit>("Logfile")->text(), QString("Zelk.log"));
    QVERIFY(!find<QLineEdit>("Logfile")->isReadOnly());

    QCOMPARE(statusText(), QString("Working on setting: Zelk"));
    QCOMPARE(window->programDir(), folder->path() + "/");
    QCOMPARE(window->mainSettingsFile(), path("Zelk.cfg"));
    QCOMPARE(window->workingSettingsFile(), path("Zelk.cfg"));
    QCOMPARE(find<QTabWidget>("PageControl")->currentIndex(), 0);
    QCOMPARE(find<QLabel>("lblVersion")->text(), QString("Zelk Config 0.0.10"));

    // The white pawn's table with the board's headers, rank 8 at the top.
    QCOMPARE(find<QComboBox>("FVBox")->currentText(), QString("White Pawn"));
    auto* grid = find<QTableWidget>("FVGrid");
    // Row 0 is headed " 8" and row 7 " 1", column 0 " A" and column 7 " H"; the leading blank is
    // part of the header text.
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(grid->verticalHeaderItem(i)->text(), " " + QString::number(8 - i));
        QCOMPARE(grid->horizontalHeaderItem(i)->text(), " " + QString(QChar('A' + i)));
    }
    QCOMPARE(gridRow(0), QString("0 0 0 0 0 0 0 0"));
    QCOMPARE(gridRow(1), QString("10 15 24 32 32 24 15 10"));
    QCOMPARE(gridRow(3), QString("6 11 16 27 27 18 11 6"));
    QCOMPARE(gridRow(4), QString("3 3 4 25 25 4 3 3"));
    // The session holds the whole mailbox table the grid shows a part of.
    QCOMPARE(window->session().table(), defaultFieldValues(0));

    // Opening the window must not create a settings file; that is left to the first save.
    QVERIFY(filesIn(folder->path()).isEmpty());
    QVERIFY(answersDone());
}

// Widgets are looked up by object name, so renaming one breaks these checks even if the window
// looks the same. Captions are compared with their ampersand, which marks the Alt letter: "Se&t
// setting" answers to Alt+T, as "&Save setting" has S.
void MainWindowTest::windowHasItsControlsCaptionsAndRanges() {
    openWindow();
    QCOMPARE(window->windowTitle(), QString("Zelk Config"));
    // Equal minimum and maximum sizes fix the size of the window; the status bar tests rely on it
    // when they check that long texts do not widen it.
    QCOMPARE(window->minimumSize(), QSize(398, 436));
    QCOMPARE(window->maximumSize(), QSize(398, 436));
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(window->font().pixelSize(), 11);

    auto* tabs = find<QTabWidget>("PageControl");
    QStringList tabTexts;
    for (int i = 0; i < tabs->count(); ++i) tabTexts << tabs->tabText(i);
    QCOMPARE(tabTexts, QStringList({"Style", "Positional", "Material", "General", "Info"}));
    QCOMPARE(tabs->widget(4)->objectName(), QString("TabInfo"));

    const QList<QPair<const char*, const char*>> buttons = {
        {"btnLoadSetting", "&Load setting"},
        {"btnSaveSetting", "&Save setting"},
        {"btnSetSetting", "Se&t setting"},
        {"btnClose", "&Close"},
        {"btnViewLog", "View log"},
        {"btnDelLog", "Delete log"},
        {"btnSaveFV", "Set field values"},
        {"btnLoad", "&Load"},
        {"btnDelete", "&Delete"},
    };
    for (const auto& [name, caption] : buttons) {
        QVERIFY2(find<QPushButton>(name), name);
        QCOMPARE(find<QPushButton>(name)->text(), QString(caption));
    }
    QVERIFY(!find<QPushButton>("btnDelete")->isEnabled());

    // One row describes an up-down from several sides: key finds the spin box, box its inner line
    // edit, tab the page that must contain it, and label the caption tied to it.
    struct UpDownShape {
        const char* key;
        const char* box;
        const char* tab;
        const char* label;
        int minimum, maximum, step;
    };
    const UpDownShape shapes[] = {
        {"Nullmove", "Edit2", "TabStyle", "Nullmove depth", 1, 9, 1},
        {"WhitePawn", "Edit1", "TabMaterial", "White Pawn", 1, 1000, 1},
        {"WhiteKnight", "Edit3", "TabMaterial", "White Knight", 1, 1000, 1},
        {"WhiteBishop", "Edit4", "TabMaterial", "White Bishop", 1, 1000, 1},
        {"WhiteRook", "Edit5", "TabMaterial", "White Rook", 1, 1000, 1},
        {"WhiteQueen", "Edit6", "TabMaterial", "White Queen", 1, 1000, 1},
        {"BlackQueen", "Edit8", "TabMaterial", "Black Queen", 1, 1000, 1},
        {"BlackRook", "Edit9", "TabMaterial", "Black Rook", 1, 1000, 1},
        {"BlackBishop", "Edit10", "TabMaterial", "Black Bishop", 1, 1000, 1},
        {"BlackKnight", "Edit11", "TabMaterial", "Black Knight", 1, 1000, 1},
        {"BlackPawn", "Edit12", "TabMaterial", "Black Pawn", 1, 1000, 1},
        {"BookDepth", "Edit7", "TabGeneral", "Book depth", 2, 40, 1},
        {"Hash", "Edit13", "TabGeneral", "Hash (MB)", 8, 1024, 8},
    };
    for (const UpDownShape& shape : shapes) {
        QSpinBox* control = upDown(shape.key);
        QVERIFY2(control, shape.key);
        QCOMPARE(control->minimum(), shape.minimum);
        QCOMPARE(control->maximum(), shape.maximum);
        QCOMPARE(control->singleStep(), shape.step);
        QVERIFY2(find<QWidget>(shape.tab)->isAncestorOf(control), shape.key);
        auto* box = find<QLineEdit>(shape.box);
        // The line edit has to sit inside the spin box; an edit of the right name elsewhere on the
        // page would not follow its value.
        QVERIFY2(box && control->isAncestorOf(box), shape.box);
        QVERIFY2(!box->isReadOnly(), shape.box);
        QCOMPARE(box->text(), QString::number(control->value()));
        // Text and buddy must match on the same label. A caption with the right words but tied to
        // another control does not count, as its buddy is what links it to the control.
        bool labelled = false;
        for (QLabel* label : find<QWidget>(shape.tab)->findChildren<QLabel*>())
            labelled = labelled || (label->text() == shape.label && label->buddy() == control);
        QVERIFY2(labelled, shape.label);
    }
    for (const auto& [key, caption] : QList<QPair<const char*, const char*>>{
             {"Logging", "Logging"}, {"OwnBook", "Own book"}, {"Ponder", "Ponder"}}) {
        QCOMPARE(checkBox(key)->text(), QString(caption));
        QVERIFY(find<QWidget>("TabGeneral")->isAncestorOf(checkBox(key)));
    }

    // The arrows step an up-down within its range; the box follows.
    showTab("TabGeneral");
    QSpinBox* hash = upDown("Hash");
    // One step of Hash is 8, so the design value 32 becomes 40.
    QTest::keyClick(hash, Qt::Key_Up);
    QCOMPARE(hash->value(), 40);
    QCOMPARE(find<QLineEdit>("Edit13")->text(), QString("40"));
    // A lone 5 would lie below the minimum of 8, so this key must leave the value at 40.
    QTest::keyClick(find<QLineEdit>("Edit13"), Qt::Key_5);
    QCOMPARE(hash->value(), 40);
    showTab("TabStyle");
    QSpinBox* nullmove = upDown("Nullmove");
    // From 2, seven steps reach the maximum 9; the other five must stay there and not wrap round
    // to 1.
    for (int i = 0; i < 12; ++i) QTest::keyClick(nullmove, Qt::Key_Up);
    QCOMPARE(nullmove->value(), 9);

    auto* box = find<QComboBox>("FVBox");
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    QCOMPARE(items,
             QStringList({"White Pawn", "White Knight", "White Bishop", "White Rook", "White Queen",
                          "White King middlegame", "White King endgame", "Black Pawn", "Black Knight", "Black Bishop",
                          "Black Rook", "Black Queen", "Black King middlegame", "Black King endgame"}));
    QVERIFY(!box->isEditable());

    // The load dialog can be found although nothing has opened it yet, so it is checked here
    // without queuing an answer.
    auto* dialog = find<QDialog>("frmLoadSetting");
    QCOMPARE(dialog->windowTitle(), QString("Load setting"));
    QCOMPARE(dialog->minimumSize(), QSize(258, 284));
    QCOMPARE(find<QListWidget>("SettingToLoad")->size(), QSize(249, 249));
    QVERIFY(answersDone());
}

// No answer is queued for the first save, so a box asking for a name would count as unexpected.
// Once Zelk.cfg exists, the second save does ask.
void MainWindowTest::firstSaveCreatesTheActiveFileAndTheNextAsksAName() {
    openWindow();
    click("btnSaveSetting");
    QCOMPARE(readFile(path("Zelk.cfg")), DesignFile);
    QCOMPARE(statusText(), QString("Saved Zelk.cfg, the file the engine reads"));

    // The input box is cancelled, which must leave the folder and the working file as they were.
    answers->expectInput("", false);
    click("btnSaveSetting");
    QCOMPARE(filesIn(folder->path()), QStringList({"Zelk.cfg"}));
    QCOMPARE(window->workingSettingsFile(), path("Zelk.cfg"));
    QVERIFY(answersDone());
}

// Values are changed by keys and by setValue alike, compared as a whole file, and then read back
// by a second window.
void MainWindowTest::changedValuesAreSavedAndReadBack() {
    openWindow();
    showTab("TabStyle");
    QTest::keyClick(upDown("Nullmove"), Qt::Key_Up);
    showTab("TabMaterial");
    upDown("WhiteKnight")->setValue(320);
    QTest::keyClick(upDown("BlackQueen"), Qt::Key_Down);
    showTab("TabGeneral");
    QTest::keyClick(checkBox("Ponder"), Qt::Key_Space);
    QTest::keyClick(upDown("Hash"), Qt::Key_Up);
    // Two steps of 8 take Hash from 32 to 48.
    QTest::keyClick(upDown("Hash"), Qt::Key_Up);
    find<QLineEdit>("Logfile")->clear();
    QTest::keyClicks(find<QLineEdit>("Logfile"), "engine.txt");
    click("btnSaveSetting");

    // Starting from DesignFile checks the untouched lines, their order and their line ends too. A
    // replace that finds nothing changes nothing, so a misspelt key here shows up as a failed
    // comparison.
    QByteArray expected = DesignFile;
    expected.replace("Nullmove=2", "Nullmove=3")
        .replace("WhiteKnight=300", "WhiteKnight=320")
        .replace("BlackQueen=900", "BlackQueen=899")
        .replace("Ponder=true", "Ponder=false")
        .replace("Hash=32", "Hash=48")
        .replace("Logfile=Zelk.log", "Logfile=engine.txt");
    QCOMPARE(readFile(path("Zelk.cfg")), expected);

    // The first window is destroyed before the next one opens, so the values below can come from
    // the file but not from the old window.
    window.reset();
    openWindow();
    QCOMPARE(upDown("Nullmove")->value(), 3);
    QCOMPARE(upDown("WhiteKnight")->value(), 320);
    QCOMPARE(upDown("BlackQueen")->value(), 899);
    QCOMPARE(upDown("Hash")->value(), 48);
    QVERIFY(!checkBox("Ponder")->isChecked());
    QVERIFY(checkBox("Logging")->isChecked());
    QCOMPARE(find<QLineEdit>("Logfile")->text(), QString("engine.txt"));
    QVERIFY(answersDone());
}

void MainWindowTest::fileValuesShown_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("shown");  // a number, or 1 / 0 for a ticked / unticked box

    QTest::newRow("Logging=TRUE ticks") << QByteArray("Logging=TRUE") << "Logging" << 1;
    QTest::newRow("Logging=1 ticks, as the engine reads it") << QByteArray("Logging=1") << "Logging" << 1;
    // The design value of Logging is ticked, so this row shows that a word not understood counts
    // as false and does not fall back to the default, unlike a number that cannot be read.
    QTest::newRow("Logging=yes unticks, as the engine reads it") << QByteArray("Logging=yes") << "Logging" << 0;
    QTest::newRow("ownbook=True ticks") << QByteArray("ownbook=True") << "OwnBook" << 1;
    QTest::newRow("key case ignored") << QByteArray("hash=64") << "Hash" << 64;
    // Hash ranges from 8 to 1024, so 2000 is shown as 1024; in the next row BookDepth, from 2 to
    // 40, raises 1 to 2.
    QTest::newRow("above range clamped") << QByteArray("Hash=2000") << "Hash" << 1024;
    QTest::newRow("below range clamped") << QByteArray("BookDepth=1") << "BookDepth" << 2;
    QTest::newRow("not a number keeps design") << QByteArray("WhitePawn=lots") << "WhitePawn" << 100;
    QTest::newRow("blanks around") << QByteArray("BlackPawn = 90 ") << "BlackPawn" << 90;
}

void MainWindowTest::fileValuesShown() {
    QFETCH(QByteArray, line);
    QFETCH(QString, key);
    QFETCH(int, shown);
    // The file holds a single key under its section, so the line of the row is the one thing that
    // can move the control from its design value.
    writeFile(path("Zelk.cfg"), "[Zelk]\r\n" + line + "\r\n");
    openWindow();
    QByteArray name = key.toLatin1();
    // The kind of control decides how shown is read: a check box compares it as 1 or 0, an up-down
    // as the number itself.
    if (auto* box = window->findChild<QCheckBox*>(key))
        QCOMPARE(box->isChecked(), shown == 1);
    else
        QCOMPARE(upDown(name.constData())->value(), shown);
    QVERIFY(answersDone());
}

// Each kind of edit is crossed with the three answers. Discard and Cancel must both leave the file
// as it was and differ in whether the window closes; Save must write the edit and close.
void MainWindowTest::closeAsksBeforeEditsGo_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QByteArray>("saved");
    const QByteArray nullmove = QByteArray(DesignFile).replace("Nullmove=2", "Nullmove=7");
    QByteArray table = DesignFile + "WhitePawnFields=" + WhitePawnTable.toLatin1() + "\r\n";
    // The top left cell of the grid is entry 21 of the stored table, counted from 0. So 21 zeros
    // stay in front and the 22nd entry turns from 0 into -9.
    table.replace("WhitePawnFields=" + QByteArray("0,").repeated(22),
                  "WhitePawnFields=" + QByteArray("0,").repeated(21) + "-9,");
    for (const char* edit : {"value", "table"}) {
        const bool isValue = QByteArray(edit) == "value";
        QTest::addRow("%s, discard", edit) << edit << int(QMessageBox::Discard) << true << DesignFile;
        QTest::addRow("%s, cancel", edit) << edit << int(QMessageBox::Cancel) << false << DesignFile;
        QTest::addRow("%s, save", edit) << edit << int(QMessageBox::Save) << true << (isValue ? nullmove : table);
    }
    // Answer 0 stands for no question at all: closeAsksBeforeEditsGo then queues nothing, and a
    // box would be unexpected.
    QTest::addRow("no edit") << "" << 0 << true << DesignFile;
}

void MainWindowTest::closeAsksBeforeEditsGo() {
    QFETCH(QString, edit);
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(QByteArray, saved);
    writeFile(path("Zelk.cfg"), DesignFile);
    openWindow();
    if (edit == "value") upDown("Nullmove")->setValue(7);
    if (edit == "table") find<QTableWidget>("FVGrid")->item(0, 0)->setText("-9");
    ShownMessage question;
    // One message and no input is queued, so saving on the way out must go to the working file
    // without asking for a name.
    if (answer) answers->expectMessage(&question, QMessageBox::StandardButton(answer));
    click("btnClose");
    if (answer) {
        QCOMPARE(question.text,
                 QString("The setting \"Zelk\" has changes that are not saved.\nSave them before they are lost?"));
        QCOMPARE(question.icon, QMessageBox::Question);
    }
    // A closed window is hidden but still owned by the test, so it can be asked whether it is
    // visible.
    QCOMPARE(window->isVisible(), !closed);
    QCOMPARE(readFile(path("Zelk.cfg")), saved);
    QCOMPARE(filesIn(folder->path()), QStringList({"Zelk.cfg"}));
    QVERIFY(answersDone());
}

void MainWindowTest::unwritableFileShowsAnError() {
    writeFile(path("Zelk.cfg"), DesignFile);
    // A folder named taken.cfg stands where the save under the name "taken" would put its file,
    // which makes the write fail whatever the user's permissions are.
    QVERIFY(QDir(folder->path()).mkdir("taken.cfg"));
    openWindow();
    ShownMessage failed;
    answers->expectInput("taken");
    answers->expectMessage(&failed);
    click("btnSaveSetting");
    QCOMPARE(failed.icon, QMessageBox::Critical);
    QVERIFY2(failed.text.contains(path("taken.cfg")), qPrintable(failed.text));
    // The setting that was not made is not named as the one worked on.
    QCOMPARE(statusText(), QString("Working on setting: Zelk"));
    QCOMPARE(window->workingSettingsFile(), path("Zelk.cfg"));
    QCOMPARE(readFile(path("Zelk.cfg")), DesignFile);
    QVERIFY(answersDone());
}

void MainWindowTest::unreadableFileGivesOneMessageOverTheWindow() {
    // A folder in place of the settings file can't be read as a file, and the system reports this
    // as EISDIR, whose text the message must carry.
    QVERIFY(QDir(folder->path()).mkdir("Zelk.cfg"));
    ShownMessage failed;
    // Queued before the window opens, since the failed read happens as part of its start.
    answers->expectMessage(&failed);
    openWindow();
    // The box may come up only after openWindow has returned, so the test waits for the queued
    // answer to be used up before it looks at failed.
    QTRY_VERIFY(answers->pending() == 0);
    QCOMPARE(failed.text, "Unable to read " + path("Zelk.cfg") + ": " + QString::fromLocal8Bit(strerror(EISDIR)));
    QCOMPARE(failed.icon, QMessageBox::Critical);
    QCOMPARE(failed.owner, window.get());
    // ownerShown was noted while the box was up, so it tells whether the window was already
    // visible behind it at that moment.
    QVERIFY(failed.ownerShown);
    // The grid shows the first table's defaults, and no second box follows.
    QCOMPARE(gridRow(1), QString("10 15 24 32 32 24 15 10"));
    // The answers are polled every 10 ms, so this wait leaves time for several polls, and a second
    // box would be refused and noted.
    QTest::qWait(100);
    QVERIFY(answersDone());
}

void MainWindowTest::failedSaveLeavesTheOldFile() {
    // The disk fills up during the save: one box names the file and the
    // reason, and the file keeps all of its old content.
    const QByteArray old = "; mine\r\n[Zelk]\r\nHash=64\r\n";
    writeFile(path("Zelk.cfg"), old);
    openWindow();
    upDown("Hash")->setValue(128);
    ShownMessage failed;
    answers->expectInput("Zelk");
    answers->expectMessage(&failed);
    {
        // The limit is the 25 bytes the old file has. The new content needs more, as 128 alone is
        // a digit longer than 64, so writing it fails with EFBIG. The block keeps the limit to the
        // click.
        FileSizeLimit limit(old.size());
        click("btnSaveSetting");
    }
    QCOMPARE(failed.text, "Unable to write to " + path("Zelk.cfg") + ": " + QString::fromLocal8Bit(strerror(EFBIG)));
    QCOMPARE(readFile(path("Zelk.cfg")), old);
    // No half-written or temporary file may stay behind either.
    QCOMPARE(filesIn(folder->path()), QStringList({"Zelk.cfg"}));
    QVERIFY(answersDone());
}

// The three bytes EF BB BF are the UTF-8 byte order mark. If they were taken as part of the first
// line, the section header would not be recognised and its values would be missed.
void MainWindowTest::byteOrderMarkIsRead() {
    writeFile(path("Zelk.cfg"), "\xEF\xBB\xBF[Zelk]\r\nHash=64\r\nLogging=false\r\n");
    openWindow();
    QCOMPARE(upDown("Hash")->value(), 64);
    QVERIFY(!checkBox("Logging")->isChecked());
    answers->expectInput("Zelk");
    click("btnSaveSetting");
    QByteArray saved = readFile(path("Zelk.cfg"));
    // The save keeps the mark and the existing lines in their order, and puts the keys the file
    // lacked after them, beginning with Nullmove.
    QVERIFY2(saved.startsWith("\xEF\xBB\xBF[Zelk]\r\nHash=64\r\nLogging=false\r\nNullmove=2\r\n"), saved.constData());
    // A second header would mean that the save had not found the section behind the mark and had
    // added its own.
    QCOMPARE(saved.count("[Zelk]"), 1);
    QVERIFY(answersDone());
}

void MainWindowTest::statusBarNamesTheFolderAndElidesLongTexts() {
    openWindow();
    auto* folderPanel = dynamic_cast<ElidedLabel*>(find<QLabel>("FolderPanel"));
    QVERIFY(folderPanel);
    QCOMPARE(folderPanel->text(), QDir::toNativeSeparators(folder->path()));
    QCOMPARE(folderPanel->toolTip(), folderPanel->text());

    // The window opened without a file. Writing one now makes the save ask for a name, as it does
    // once Zelk.cfg exists.
    writeFile(path("Zelk.cfg"), DesignFile);
    const QString longName = "a-setting-with-a-name-far-too-long-for-the-status-bar-of-this-window";
    answers->expectInput(longName);
    click("btnSaveSetting");
    auto* status = dynamic_cast<ElidedLabel*>(find<QLabel>("StatusPanel"));
    QVERIFY(status);
    QCOMPARE(status->text(), "Saved " + longName + ".cfg (not the engine's)");
    // text() keeps the full message, while shownText() gives what fits into the label, here cut at
    // its end with an ellipsis, U+2026.
    const QString shown = status->shownText();
    QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
    QVERIFY(shown.startsWith("Saved a-setting"));
    QVERIFY(status->fontMetrics().horizontalAdvance(shown) <= status->contentsRect().width());
    QCOMPARE(window->size(), QSize(398, 436));
    QVERIFY(answersDone());
}

void MainWindowTest::statusBarShowsTheSettingsNameWhole_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("short") << "knight320";
    // The dot in the name must not be taken for the start of a file ending: the file is still
    // called "v1.5 test game.cfg".
    QTest::newRow("with blanks and dots") << "v1.5 test game";
    QTest::newRow("long") << "tournament 2026 blitz fast";
}

// The name of the active setting is what the user looks for in the status bar:
// the folder panel gives way to it.
void MainWindowTest::statusBarShowsTheSettingsNameWhole() {
    QFETCH(QString, name);
    // A deep folder, so that the folder panel has more to show than it has room for.
    QVERIFY(QDir(folder->path()).mkpath("a-rather-long-folder-name/with/several/levels"));
    const QString deep = folder->path() + "/a-rather-long-folder-name/with/several/levels";
    writeFile(deep + "/Zelk.cfg", DesignFile);
    // The window is built by hand because it has to work in the deep folder and not in the test's
    // own one.
    window = std::make_unique<TfrmMain>(deep);
    window->show();
    // The widths compared below mean something only after the window is on the screen and its
    // layout is done.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    answers->expectInput(name);
    click("btnSaveSetting");

    auto* status = dynamic_cast<ElidedLabel*>(find<QLabel>("StatusPanel"));
    auto* folderPanel = dynamic_cast<ElidedLabel*>(find<QLabel>("FolderPanel"));
    QVERIFY(status && folderPanel);
    QCOMPARE(status->text(), "Saved " + name + ".cfg (not the engine's)");
    // Equal texts mean that nothing was cut; the width check after it makes sure that the label
    // really has the room.
    QCOMPARE(status->shownText(), status->text());
    QVERIFY(status->fontMetrics().horizontalAdvance(status->text()) <= status->contentsRect().width());
    // The folder panel keeps a part of its path, cut in the middle.
    QVERIFY(folderPanel->isVisible());
    QVERIFY2(folderPanel->shownText().contains(QChar(0x2026)), qPrintable(folderPanel->shownText()));
    QVERIFY(folderPanel->contentsRect().width() > 0);
    QCOMPARE(window->size(), QSize(398, 436));
    QVERIFY(answersDone());
}

// The keys go to the inner line edit, and Return ends the entry, which is when a number still
// below the range is corrected.
void MainWindowTest::numberBoxesTakeTypedValuesWithinTheirRange() {
    openWindow();
    struct Typed {
        const char* key;
        const char* box;
        const char* keys;
        int value;
    };
    // Typing replaces the selected number; what the range refuses is never
    // taken, and a number outside it goes to its nearest end.
    const Typed cases[] = {
        {"WhitePawn", "Edit1", "250", 250}, {"WhitePawn", "Edit1", "1x2", 12}, {"Nullmove", "Edit2", "7", 7},
        {"Nullmove", "Edit2", "0", 1},      {"BookDepth", "Edit7", "99", 9},   {"Hash", "Edit13", "2000", 200},
    };
    for (const Typed& c : cases) {
        QSpinBox* control = upDown(c.key);
        // The std::string makes this a comparison of characters; two const char* would be compared
        // by address.
        showTab(c.key == std::string("Nullmove") ? "TabStyle"
                                                 : (c.key == std::string("WhitePawn") ? "TabMaterial" : "TabGeneral"));
        auto* box = find<QLineEdit>(c.box);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, c.keys);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(control->value(), c.value);
        QCOMPARE(box->text(), QString::number(c.value));
        // BackSpace takes typed digits away again.
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QString::number(c.value).chopped(1));
        // Puts back the number that BackSpace shortened. Without it the save below could find 1 in
        // place of 12 for WhitePawn.
        control->setValue(c.value);
    }
    click("btnSaveSetting");
    const QByteArray saved = readFile(path("Zelk.cfg"));
    // The line ends on both sides make the whole line count, so "WhitePawn=12" is not found inside
    // "WhitePawn=120". For a key typed twice, the later case is the one saved.
    for (const char* line : {"\r\nWhitePawn=12\r\n", "\r\nNullmove=1\r\n", "\r\nBookDepth=9\r\n", "\r\nHash=200\r\n"})
        QVERIFY2(saved.contains(line), saved.constData());
    QVERIFY(answersDone());
}

void MainWindowTest::ctrlTabChangesTabs() {
    openWindow();
    auto* tabs = find<QTabWidget>("PageControl");
    // From a control on a tab and from a button below the tabs alike.
    for (const char* focus : {"Nullmove", "btnSaveSetting"}) {
        // Nullmove is on tab 0, so that tab has to be in front before the control can take the
        // focus.
        tabs->setCurrentIndex(0);
        QWidget* start = find<QWidget>(focus);
        start->setFocus();
        QTRY_VERIFY(start->hasFocus());
        const int expected[] = {1, 2, 3, 4, 0};
        for (int index : expected) {
            // The key goes to whatever has the focus now, since changing the tab can hide the
            // control that had it. Five presses visit the other four tabs and wrap round to the
            // first.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            QCOMPARE(tabs->currentIndex(), index);
        }
        // With Shift held, Tab arrives as Key_Backtab. From tab 0 it wraps back to 4 and then goes
        // on to 3.
        for (int index : {4, 3}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(tabs->currentIndex(), index);
        }
    }
    QVERIFY(answersDone());
}

// The engine and the tool meet only in the settings file: what the window showed
// when it saved is what the engine reads at its next start in that folder.
void MainWindowTest::engineReadsWhatTheToolSaved() {
    // A table stored first puts a WhitePawnFields line into the file, which the
    // engine must skip without taking it for the WhitePawn value.
    openWindow();
    showTab("TabPositional");
    click("btnSaveFV");
    // The second window has to read the file that the table was stored in, so the first one goes
    // before it opens.
    window.reset();
    openWindow();
    showTab("TabStyle");
    upDown("Nullmove")->setValue(5);
    showTab("TabMaterial");
    upDown("WhitePawn")->setValue(120);
    upDown("WhiteKnight")->setValue(320);
    upDown("WhiteBishop")->setValue(330);
    upDown("WhiteRook")->setValue(510);
    upDown("WhiteQueen")->setValue(950);
    upDown("BlackQueen")->setValue(1000);
    upDown("BlackRook")->setValue(490);
    upDown("BlackBishop")->setValue(335);
    upDown("BlackKnight")->setValue(310);
    upDown("BlackPawn")->setValue(90);
    showTab("TabGeneral");
    // A file without these keys leaves the boxes unticked.
    checkBox("Logging")->setChecked(true);
    checkBox("OwnBook")->setChecked(true);
    upDown("Hash")->setValue(64);
    upDown("BookDepth")->setValue(20);
    find<QLineEdit>("Logfile")->clear();
    QTest::keyClicks(find<QLineEdit>("Logfile"), "engine.txt");
    // Zelk.cfg exists since the table was stored, so this save asks for a name; giving "Zelk"
    // writes to the file the engine reads.
    answers->expectInput("Zelk", true);
    click("btnSaveSetting");
    QVERIFY(answersDone());
    QVERIFY(readFile(path("Zelk.cfg")).contains("WhitePawnFields="));

    QProcess engine;
    // The engine looks for Zelk.cfg and writes its log in the folder it is started in.
    engine.setWorkingDirectory(folder->path());
    engine.start(ZELK_PROGRAM, {});
    QVERIFY(engine.waitForStarted());
    engine.write("values\nquit\n");
    // Closing the channel ends the engine's input after quit, so it is not left waiting for more.
    engine.closeWriteChannel();
    QVERIFY(engine.waitForFinished(30000));
    const QString shown = QString::fromLatin1(engine.readAllStandardOutput());
    QVERIFY2(shown.contains("loading: Zelk.cfg"), qPrintable(shown));
    QVERIFY2(shown.contains("\nPiece values:\nwhite pawn: 120\nwhite knight: 320\nwhite bishop: 330"
                            "\nwhite rook: 510\nwhite queen: 950\nblack queen: 1000\nblack rook: 490"
                            "\nblack bishop: 335\nblack knight: 310\nblack pawn: 90"),
             qPrintable(shown));

    // Logging was on in the tool, under the name typed there, with no stray
    // line end in it; the header reports what the engine took from the file.
    const QByteArray log = readFile(path("engine.txt"));
    QVERIFY2(log.contains("\nnullmove set to depth: 5\nhashsize: 64 [not yet implemented]"
                          "\nown book: 1 [not yet implemented]\nuse book to depth: 20 [not yet implemented]"),
             log.constData());
    // The settings file ends its lines with CR LF. An engine that kept the CR would make a log
    // named "engine.txt\r"; joining the names lets one check cover the whole folder.
    QVERIFY(!QDir(folder->path()).entryList().join('|').contains('\r'));
}

// Supplies main with a QApplication and runs the slots. The moc file is included below because the
// class with Q_OBJECT is declared in this source file.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
