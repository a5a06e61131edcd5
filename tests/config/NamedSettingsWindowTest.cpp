// The buttons of named settings below the tabs: saving under a name, the
// load dialog, and making a named setting the active one.
#include <QTimer>

#include "WindowTest.h"

// Clicks the buttons of the settings window and checks the files on disk, the working file and the
// status text that result. A test usually writes its .cfg files, opens the window, queues answers
// for the boxes a click will open, and only then clicks. The answers go first because a modal box
// keeps the click from returning until it is closed, and they are used in the order queued.
// Zelk.cfg is the active file the engine reads, while the working file is the one being edited, so
// many checks are about which of the two changed.
class NamedSettingsWindowTest : public WindowTest {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests in this order. A slot ending in _data is not a test
    // itself: it fills the rows for the test of the same name, so the two names have to stay in
    // step.
    void saveUnderANewName();
    void cancelledOrEmptyNameChangesNothing_data();
    void cancelledOrEmptyNameChangesNothing();
    void namesLeavingTheFolderAreRefused_data();
    void namesLeavingTheFolderAreRefused();
    void loadNamedSettings();
    void closingTheLoadDialogChangesNothing();
    void setSettingCopiesTheNamedFile();
    void failedCopyIsReported();
    void savingOverAnotherSettingAsks();
    void deleteInTheLoadDialog();
    void doubleClickLoads();
    void loadingAnotherSettingAsksBeforeEditsGo();
};

// The new file must equal the old one byte for byte except for the Hash line, which shows that
// saving under a name carries over the whole setting and not just the edited value.
void NamedSettingsWindowTest::saveUnderANewName() {
    writeFile(path("Zelk.cfg"), DesignFile);
    openWindow();
    showTab("TabGeneral");
    // A file without these keys leaves the boxes unticked.
    checkBox("Logging")->setChecked(true);
    checkBox("OwnBook")->setChecked(true);
    upDown("Hash")->setValue(64);
    answers->expectInput("fast");
    click("btnSaveSetting");
    // A copy is needed because replace() changes the array it is called on, and DesignFile is
    // compared again below.
    QByteArray expected = DesignFile;
    QCOMPARE(readFile(path("fast.cfg")), expected.replace("Hash=32", "Hash=64"));
    QCOMPARE(readFile(path("Zelk.cfg")), DesignFile);
    // Saving under a name also moves the editing there: later saves go to fast.cfg, and the status
    // line warns that the engine does not read that file.
    QCOMPARE(window->workingSettingsFile(), path("fast.cfg"));
    QCOMPARE(statusText(), QString("Saved fast.cfg (not the engine's)"));

    QStringList listed;
    answers->expectLoadDialog(&listed, "", "btnClose");
    click("btnLoadSetting");
    // The dialog shows names without .cfg and sorts them without regard to case; by character code
    // the capital Z would put Zelk first.
    QCOMPARE(listed, QStringList({"fast", "Zelk"}));
    QCOMPARE(window->workingSettingsFile(), path("fast.cfg"));
    QVERIFY(answersDone());
}

// The two rows come from opposite sides: a usable name whose box is cancelled, and an accepted box
// without a name. Each has to stop the save by itself.
void NamedSettingsWindowTest::cancelledOrEmptyNameChangesNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accept");
    QTest::newRow("cancelled with a name typed") << "typed" << false;
    QTest::newRow("empty name") << "" << true;
}

void NamedSettingsWindowTest::cancelledOrEmptyNameChangesNothing() {
    QFETCH(QString, name);
    QFETCH(bool, accept);
    writeFile(path("Zelk.cfg"), "[Zelk]\r\nHash=64\r\n");
    openWindow();
    // The unsaved 128 gives a wrongly performed save something to write; the file must still say
    // 64 afterwards.
    upDown("Hash")->setValue(128);
    answers->expectInput(name, accept);
    click("btnSaveSetting");
    QCOMPARE(filesIn(folder->path()), QStringList({"Zelk.cfg"}));
    QCOMPARE(readFile(path("Zelk.cfg")), QByteArray("[Zelk]\r\nHash=64\r\n"));
    QCOMPARE(window->workingSettingsFile(), path("Zelk.cfg"));
    QVERIFY(answersDone());
}

// Each row pairs a name with the reason the message must give. When a name breaks two rules, as
// "../evil" does, both are listed, with the slash before the dots.
void NamedSettingsWindowTest::namesLeavingTheFolderAreRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("why");
    QTest::newRow("parent folder") << "../evil"
                                   << "it contains \"/\" and \"..\"";
    QTest::newRow("subfolder") << "sub/evil"
                               << "it contains \"/\"";
    QTest::newRow("absolute") << "/tmp/evil"
                              << "it contains \"/\"";
    QTest::newRow("dots alone") << ".."
                                << "it contains \"..\"";
    QTest::newRow("backslash") << "a\\evil"
                               << "it contains \"\\\"";
    QTest::newRow("colon") << "x:y"
                           << "it contains \":\"";
    QTest::newRow("question mark") << "what?"
                                   << "it contains \"?\"";
    // Typed in small letters on purpose: the device name is recognised whatever its case, and the
    // message gives it in capitals.
    QTest::newRow("device") << "con"
                            << "Windows keeps the name CON for a device";
}

void NamedSettingsWindowTest::namesLeavingTheFolderAreRefused() {
    QFETCH(QString, name);
    QFETCH(QString, why);
    // The program's folder sits in a folder of its own, to see nothing lands beside it.
    QTemporaryDir outer;
    // Replaces the fixture's folder before anything is written, since path() follows this member.
    // QTemporaryDir turns the XXXXXX into a unique ending.
    folder = std::make_unique<QTemporaryDir>(outer.path() + "/program-XXXXXX");
    // The subfolder has to exist, or "sub/evil" would fail for want of a folder and prove nothing
    // about the name check.
    QVERIFY(QDir(folder->path()).mkdir("sub"));
    writeFile(path("Zelk.cfg"), DesignFile);
    openWindow();
    ShownMessage refused;
    answers->expectInput(name);
    answers->expectMessage(&refused);
    click("btnSaveSetting");
    QCOMPARE(refused.text, "\"" + name + "\" cannot be used as a setting name: " + why +
                               ".\nA name may not contain / \\ : * ? \" < > |, control characters or \"..\".");
    QCOMPARE(refused.icon, QMessageBox::Warning);
    QCOMPARE(filesIn(folder->path()), QStringList({"Zelk.cfg", "sub"}));
    QVERIFY(filesIn(folder->path() + "/sub").isEmpty());
    // The one entry is the program's folder itself. Had "../evil" been accepted, evil.cfg would be
    // a second one here.
    QCOMPARE(filesIn(outer.path()).size(), 1);
    QVERIFY(!QFile::exists("/tmp/evil.cfg"));
    QCOMPARE(window->workingSettingsFile(), path("Zelk.cfg"));
    QCOMPARE(statusText(), QString("Working on setting: Zelk"));
    QVERIFY(answersDone());
}

void NamedSettingsWindowTest::loadNamedSettings() {
    writeFile(path("Zelk.cfg"), DesignFile);
    // A table has 120 numbers, of which the grid shows 64. The 119 ones cover every shown square,
    // and the closing 9 at index 119 lies past the last shown index, 98, so the grid must show
    // only ones.
    writeFile(path("fast.cfg"), "[Zelk]\r\nHash=64\r\nNullmove=5\r\nPonder=true\r\nWhitePawnFields=" +
                                    QByteArray("1,").repeated(119) + "9\r\n");
    // The dot inside the name checks that only the .cfg ending is cut off: the list must say
    // "best.2" and not "best".
    writeFile(path("best.2.cfg"), "[Zelk]\r\nHash=512\r\n");
    openWindow();

    QStringList listed;
    answers->expectLoadDialog(&listed, "fast", "btnLoad");
    click("btnLoadSetting");
    QCOMPARE(listed, QStringList({"best.2", "fast", "Zelk"}));
    QCOMPARE(window->workingSettingsFile(), path("fast.cfg"));
    QCOMPARE(statusText(), QString("Working on setting: fast"));
    QCOMPARE(upDown("Hash")->value(), 64);
    QCOMPARE(upDown("Nullmove")->value(), 5);
    QVERIFY(checkBox("Ponder")->isChecked());
    // fast.cfg has no Logging key, so the tick that came from Zelk.cfg must go; a value missing
    // from the loaded file may not linger from the one before.
    QVERIFY(!checkBox("Logging")->isChecked());
    QCOMPARE(gridRow(0), QString("1 1 1 1 1 1 1 1"));

    answers->expectLoadDialog(&listed, "best.2", "btnLoad");
    click("btnLoadSetting");
    QCOMPARE(window->workingSettingsFile(), path("best.2.cfg"));
    QCOMPARE(statusText(), QString("Working on setting: best.2"));
    QCOMPARE(upDown("Hash")->value(), 512);
    // best.2.cfg has no table, so the pawn's default values must replace the ones loaded from
    // fast.cfg.
    QCOMPARE(gridRow(1), QString("10 15 24 32 32 24 15 10"));

    answers->expectLoadDialog(&listed, "Zelk", "btnLoad");
    click("btnLoadSetting");
    QCOMPARE(window->workingSettingsFile(), path("Zelk.cfg"));
    QCOMPARE(statusText(), QString("Working on setting: Zelk"));
    QCOMPARE(upDown("Hash")->value(), 32);
    QVERIFY(checkBox("Logging")->isChecked());

    // The active file is the working one: setting it changes nothing, and says so.
    ShownMessage already;
    answers->expectMessage(&already);
    click("btnSetSetting");
    QCOMPARE(already.text, QString("Zelk.cfg is the active setting already: the engine reads it."));
    QCOMPARE(already.icon, QMessageBox::Information);
    QCOMPARE(readFile(path("Zelk.cfg")), DesignFile);
    QVERIFY(answersDone());
}

// Covers two ways out of the dialog without a load: a line is selected but Close is pressed, and
// Load is pressed with no line selected.
void NamedSettingsWindowTest::closingTheLoadDialogChangesNothing() {
    writeFile(path("Zelk.cfg"), DesignFile);
    writeFile(path("fast.cfg"), "[Zelk]\r\nHash=64\r\n");
    openWindow();
    QStringList listed;
    answers->expectLoadDialog(&listed, "fast", "btnClose");
    click("btnLoadSetting");
    answers->expectLoadDialog(&listed, "", "btnLoad");
    click("btnLoadSetting");
    QCOMPARE(window->workingSettingsFile(), path("Zelk.cfg"));
    QCOMPARE(upDown("Hash")->value(), 32);
    QVERIFY(answersDone());
}

void NamedSettingsWindowTest::setSettingCopiesTheNamedFile() {
    // The comment line and the table of only three numbers would not survive being read and
    // written again as settings. They show that the file is copied byte for byte.
    const QByteArray named = "; tuned by hand\r\n[Zelk]\r\nHash=64\r\nBlackPawnFields=1,2,3\r\n";
    // The active file starts with a pawn table that fast.cfg lacks. It must be gone after the
    // copy, because the file is replaced and not merged key by key.
    writeFile(path("Zelk.cfg"), DesignFile + "WhitePawnFields=" + WhitePawnTable.toLatin1() + "\r\n");
    writeFile(path("fast.cfg"), named);
    openWindow();
    QStringList listed;
    answers->expectLoadDialog(&listed, "fast", "btnLoad");
    click("btnLoadSetting");
    ShownMessage done;
    answers->expectMessage(&done);
    click("btnSetSetting");
    QCOMPARE(done.text, "The setting \"fast\" is active now: " + path("Zelk.cfg") +
                            " holds what fast.cfg holds, and the engine reads it.");
    QCOMPARE(done.icon, QMessageBox::Information);
    QCOMPARE(readFile(path("Zelk.cfg")), named);
    QCOMPARE(readFile(path("fast.cfg")), named);
    // Activating a setting does not move the editing: the window stays on fast.cfg, so later edits
    // do not reach the engine's file until it is set again.
    QCOMPARE(window->workingSettingsFile(), path("fast.cfg"));
    QCOMPARE(statusText(), QString("Working on setting: fast"));
    QVERIFY(answersDone());
}

// Starts without a Zelk.cfg. The folder of that name is made only after fast.cfg has been loaded,
// so the copy is the step that meets it.
void NamedSettingsWindowTest::failedCopyIsReported() {
    writeFile(path("fast.cfg"), "[Zelk]\r\nHash=64\r\n");
    openWindow();
    QStringList listed;
    answers->expectLoadDialog(&listed, "fast", "btnLoad");
    click("btnLoadSetting");
    // The active file's place is taken by a folder, so the copy must fail.
    QVERIFY(QDir(folder->path()).mkdir("Zelk.cfg"));
    ShownMessage failed;
    answers->expectMessage(&failed);
    click("btnSetSetting");
    QCOMPARE(failed.icon, QMessageBox::Critical);
    // Both names must be in the message; the rest of the wording is left open, and the text is
    // printed when the check fails.
    QVERIFY2(failed.text.contains("fast.cfg") && failed.text.contains("Zelk.cfg"), qPrintable(failed.text));
    QVERIFY(QFileInfo(path("Zelk.cfg")).isDir());
    QVERIFY(answersDone());
}

void NamedSettingsWindowTest::savingOverAnotherSettingAsks() {
    writeFile(path("Zelk.cfg"), DesignFile);
    const QByteArray fast = "[Zelk]\r\nHash=512\r\n";
    writeFile(path("fast.cfg"), fast);
    openWindow();
    upDown("Hash")->setValue(64);
    ShownMessage question;
    answers->expectInput("fast");
    // The input box comes first and the question follows from the name given there, so the two
    // answers have to be queued in this order.
    answers->expectMessage(&question, QMessageBox::No);
    click("btnSaveSetting");
    QCOMPARE(question.text, "The setting \"fast\" exists already.\nReplace it?\r\n<" + path("fast.cfg") + ">");
    QCOMPARE(question.icon, QMessageBox::Question);
    QCOMPARE(readFile(path("fast.cfg")), fast);
    // After No the window still works on Zelk.cfg and keeps the edited 64, which the second try
    // below then saves without setting it again.
    QCOMPARE(window->workingSettingsFile(), path("Zelk.cfg"));

    answers->expectInput("fast");
    answers->expectMessage(&question, QMessageBox::Yes);
    click("btnSaveSetting");
    // Hash keeps its place with 512 changed to 64, and a Nullmove line the file did not have
    // before follows it.
    QVERIFY(readFile(path("fast.cfg")).startsWith("[Zelk]\r\nHash=64\r\nNullmove=2\r\n"));
    QCOMPARE(window->workingSettingsFile(), path("fast.cfg"));
    // Saving the setting being edited under its own name asks nothing.
    answers->expectInput("fast");
    click("btnSaveSetting");
    QVERIFY(answersDone());
}

// Works with three roles: Zelk is the active setting, fast becomes the working one through the
// first load, and slow is neither, so it is the only one that may be deleted.
void NamedSettingsWindowTest::deleteInTheLoadDialog() {
    writeFile(path("Zelk.cfg"), DesignFile);
    writeFile(path("fast.cfg"), "[Zelk]\r\nHash=64\r\n");
    writeFile(path("slow.cfg"), "[Zelk]\r\nHash=8\r\n");
    openWindow();
    QStringList listed;
    answers->expectLoadDialog(&listed, "fast", "btnLoad");
    click("btnLoadSetting");
    // The file the engine reads and the one being edited cannot be deleted.
    auto* dialog = window->findChild<QDialog*>("frmLoadSetting");
    // These pointers are taken before the dialog opens again, so the test relies on the window
    // showing the same dialog object each time.
    auto* list = dialog->findChild<QListWidget*>("SettingToLoad");
    auto* remove = dialog->findChild<QPushButton*>("btnDelete");
    bool checked = false;
    answers->expectLoadDialog(&listed, "", "btnClose");
    // The click below blocks while the dialog is open, so the check is queued now and runs in the
    // dialog's own event loop. Capturing locals by reference works because the click returns, and
    // they are still alive, after the dialog has closed.
    QTimer::singleShot(0, dialog, [&] {
        for (const char* name : {"Zelk", "fast", "slow"}) {
            list->findItems(name, Qt::MatchExactly).first()->setSelected(true);
            // Leaves early on the first wrong button state, so checked stays false and the QVERIFY
            // after the click fails. A QVERIFY in here would only leave the lambda. For Zelk and
            // fast the button must be off, for slow on.
            if (remove->isEnabled() != (QByteArray(name) == "slow")) return;
        }
        list->clearSelection();
        checked = !remove->isEnabled();
    });
    click("btnLoadSetting");
    QVERIFY(checked);

    ShownMessage question;
    // One click on btnLoadSetting uses up all five answers: the dialog stays open after a refused
    // and after a confirmed deletion, until Close is pressed.
    answers->expectLoadDialog(&listed, "slow", "btnDelete");
    answers->expectMessage(&question, QMessageBox::No);
    answers->expectLoadDialog(&listed, "slow", "btnDelete");
    answers->expectMessage(&question, QMessageBox::Yes);
    answers->expectLoadDialog(&listed, "", "btnClose");
    click("btnLoadSetting");
    QCOMPARE(question.text, "Delete the setting \"slow\"?\r\n<" + path("slow.cfg") + ">");
    // The last answer listed the dialog again after the deletion, so slow must have left the list
    // as well as the disk.
    QCOMPARE(listed, QStringList({"fast", "Zelk"}));
    // Here Zelk.cfg stands first, unlike in the dialog's list, because filesIn sorts capitals
    // before small letters.
    QCOMPARE(filesIn(folder->path()), QStringList({"Zelk.cfg", "fast.cfg"}));
    QCOMPARE(window->workingSettingsFile(), path("fast.cfg"));
    QVERIFY(answersDone());
}

void NamedSettingsWindowTest::doubleClickLoads() {
    writeFile(path("Zelk.cfg"), DesignFile);
    writeFile(path("fast.cfg"), "[Zelk]\r\nHash=64\r\n");
    openWindow();
    QStringList listed;
    // No button is pressed in this test: the double click alone has to select the line, load it
    // and close the dialog.
    answers->expectLoadDialog(&listed, "fast", DoubleClick);
    click("btnLoadSetting");
    QCOMPARE(window->workingSettingsFile(), path("fast.cfg"));
    QCOMPARE(upDown("Hash")->value(), 64);
    QCOMPARE(statusText(), QString("Working on setting: fast"));
    QVERIFY(answersDone());
}

// The three answers build on each other: the 128 kept by Cancel is what Save writes, and that
// saved value is what the last load brings back.
void NamedSettingsWindowTest::loadingAnotherSettingAsksBeforeEditsGo() {
    writeFile(path("Zelk.cfg"), DesignFile);
    writeFile(path("fast.cfg"), "[Zelk]\r\nHash=64\r\n");
    openWindow();
    upDown("Hash")->setValue(128);
    QStringList listed;
    ShownMessage question;
    // Cancel keeps the edit on the screen and loads nothing.
    answers->expectLoadDialog(&listed, "fast", "btnLoad");
    answers->expectMessage(&question, QMessageBox::Cancel);
    click("btnLoadSetting");
    QCOMPARE(question.text,
             QString("The setting \"Zelk\" has changes that are not saved.\nSave them before they are lost?"));
    QCOMPARE(window->workingSettingsFile(), path("Zelk.cfg"));
    QCOMPARE(upDown("Hash")->value(), 128);
    // Save writes the edit where it was made, then loads.
    answers->expectLoadDialog(&listed, "fast", "btnLoad");
    answers->expectMessage(&question, QMessageBox::Save);
    click("btnLoadSetting");
    // The edit belongs to Zelk.cfg, the working file at that moment, although fast was already
    // chosen in the dialog.
    QVERIFY(readFile(path("Zelk.cfg")).contains("\r\nHash=128\r\n"));
    QCOMPARE(window->workingSettingsFile(), path("fast.cfg"));
    QCOMPARE(upDown("Hash")->value(), 64);
    // Discard lets the edit go.
    upDown("Hash")->setValue(256);
    answers->expectLoadDialog(&listed, "Zelk", "btnLoad");
    answers->expectMessage(&question, QMessageBox::Discard);
    click("btnLoadSetting");
    QCOMPARE(readFile(path("fast.cfg")), QByteArray("[Zelk]\r\nHash=64\r\n"));
    // Shows 128 and not the 32 of DesignFile, because the Save step above wrote 128 to Zelk.cfg.
    // The discarded 256 must turn up in neither file.
    QCOMPARE(upDown("Hash")->value(), 128);
    QVERIFY(answersDone());
}

// Makes this file a test program of its own. The .moc include after it has to stay, because a
// Q_OBJECT class defined in a .cpp file needs its generated code there.
QTEST_MAIN(NamedSettingsWindowTest)
#include "NamedSettingsWindowTest.moc"
