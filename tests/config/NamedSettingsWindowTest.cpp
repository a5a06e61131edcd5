// The buttons of named settings below the tabs: saving under a name, the
// load dialog, and making a named setting the active one.
#include "WindowTest.h"

// Runs the buttons against real files in the test's folder. Each test writes its files, opens the
// window, queues the answers and only then clicks: the click does not return until the modal box
// is gone, and a box that finds the queue empty is refused as unexpected. Slots ending in _data
// supply the rows for the test of the same name.
class NamedSettingsWindowTest : public WindowTest {
    Q_OBJECT

private slots:
    void saveUnderANewName();
    void cancelledOrEmptyNameChangesNothing_data();
    void cancelledOrEmptyNameChangesNothing();
    void namesLeavingTheFolderAreRefused_data();
    void namesLeavingTheFolderAreRefused();
    void loadNamedSettings();
    void closingTheLoadDialogChangesNothing();
    void setSettingCopiesTheNamedFile();
    void failedCopyIsReported();
};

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
    QByteArray expected = DesignFile;
    // replace() changes expected in place, so the saved file must equal the design file byte for
    // byte apart from the Hash line.
    QCOMPARE(readFile(path("fast.cfg")), expected.replace("Hash=32", "Hash=64"));
    QCOMPARE(readFile(path("Zelk.cfg")), DesignFile);
    QCOMPARE(window->workingSettingsFile(), path("fast.cfg"));
    QCOMPARE(statusText(), QString("Working on setting: fast"));

    QStringList listed;
    // Selecting nothing and closing only reads the list, which must now hold the new file and
    // leave the working file alone.
    answers->expectLoadDialog(&listed, "", "btnClose");
    click("btnLoadSetting");
    QCOMPARE(listed, QStringList({"fast", "Zelk"}));
    QCOMPARE(window->workingSettingsFile(), path("fast.cfg"));
    QVERIFY(answersDone());
}

void NamedSettingsWindowTest::cancelledOrEmptyNameChangesNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accept");
    // The name is put into the box before it is cancelled, so this row shows that typed text is
    // dropped.
    QTest::newRow("cancelled with a name typed") << "typed" << false;
    QTest::newRow("empty name") << "" << true;
}

void NamedSettingsWindowTest::cancelledOrEmptyNameChangesNothing() {
    QFETCH(QString, name);
    QFETCH(bool, accept);
    writeFile(path("Zelk.cfg"), "[Zelk]\r\nHash=64\r\n");
    openWindow();
    // Differs from the 64 on disk, so a save that wrongly reached Zelk.cfg would show as 128.
    upDown("Hash")->setValue(128);
    answers->expectInput(name, accept);
    click("btnSaveSetting");
    QCOMPARE(filesIn(folder->path()), QStringList({"Zelk.cfg"}));
    QCOMPARE(readFile(path("Zelk.cfg")), QByteArray("[Zelk]\r\nHash=64\r\n"));
    QCOMPARE(window->workingSettingsFile(), path("Zelk.cfg"));
    QVERIFY(answersDone());
}

void NamedSettingsWindowTest::namesLeavingTheFolderAreRefused_data() {
    QTest::addColumn<QString>("name");
    // Apart from the dots alone, the rows end in evil, so a file that slipped through would be
    // easy to spot in the folders checked below.
    QTest::newRow("parent folder") << "../evil";
    QTest::newRow("subfolder") << "sub/evil";
    QTest::newRow("absolute") << "/tmp/evil";
    QTest::newRow("dots alone") << "..";
    QTest::newRow("backslash") << "a\\evil";
}

void NamedSettingsWindowTest::namesLeavingTheFolderAreRefused() {
    QFETCH(QString, name);
    // The program's folder sits in a folder of its own, to see nothing lands beside it.
    QTemporaryDir outer;
    // Must come before the files are written and the window opens, since both are to use this
    // inner folder. QTemporaryDir replaces the XXXXXX with a unique ending.
    folder = std::make_unique<QTemporaryDir>(outer.path() + "/program-XXXXXX");
    // With sub present, sub/evil is a path that could be written, so its refusal cannot be put
    // down to a missing folder.
    QVERIFY(QDir(folder->path()).mkdir("sub"));
    writeFile(path("Zelk.cfg"), DesignFile);
    openWindow();
    ShownMessage refused;
    answers->expectInput(name);
    // The warning follows the input box, so it is queued second; it is answered with Ok, the
    // default button.
    answers->expectMessage(&refused);
    click("btnSaveSetting");
    QVERIFY2(refused.text.contains(name), qPrintable(refused.text));
    QCOMPARE(refused.icon, QMessageBox::Warning);
    QCOMPARE(filesIn(folder->path()), QStringList({"Zelk.cfg", "sub"}));
    QVERIFY(filesIn(folder->path() + "/sub").isEmpty());
    // The program's folder is the one entry allowed here; saving ../evil would add a second.
    QCOMPARE(filesIn(outer.path()).size(), 1);
    // The absolute row would land here, outside both temporary folders.
    QVERIFY(!QFile::exists("/tmp/evil.cfg"));
    QCOMPARE(window->workingSettingsFile(), path("Zelk.cfg"));
    QCOMPARE(statusText(), QString("Working on setting: Zelk"));
    QVERIFY(answersDone());
}

void NamedSettingsWindowTest::loadNamedSettings() {
    writeFile(path("Zelk.cfg"), DesignFile);
    // 119 ones and a final 9 make a table of 120 values.
    writeFile(path("fast.cfg"), "[Zelk]\r\nHash=64\r\nNullmove=5\r\nPonder=true\r\nWhitePawnFields=" +
                                    QByteArray("1,").repeated(119) + "9\r\n");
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
    // fast.cfg has no Logging key, so the box must be cleared rather than keep the tick that
    // Zelk.cfg gives it.
    QVERIFY(!checkBox("Logging")->isChecked());
    QCOMPARE(gridRow(0), QString("1 1 1 1 1 1 1 1"));

    answers->expectLoadDialog(&listed, "best.2", "btnLoad");
    click("btnLoadSetting");
    QCOMPARE(window->workingSettingsFile(), path("best.2.cfg"));
    QCOMPARE(statusText(), QString("Working on setting: best.2"));
    QCOMPARE(upDown("Hash")->value(), 512);
    // best.2.cfg holds no pawn table, so the ones loaded from fast.cfg must give way to other
    // values instead of staying in the grid.
    QCOMPARE(gridRow(1), QString("10 15 24 32 32 24 15 10"));

    answers->expectLoadDialog(&listed, "Zelk", "btnLoad");
    click("btnLoadSetting");
    QCOMPARE(window->workingSettingsFile(), path("Zelk.cfg"));
    QCOMPARE(statusText(), QString("Working on setting: Zelk"));
    // Going back to Zelk.cfg reads the file again, so neither 64 nor 512 may linger.
    QCOMPARE(upDown("Hash")->value(), 32);
    QVERIFY(checkBox("Logging")->isChecked());

    // The active file is the working one: setting it changes nothing.
    click("btnSetSetting");
    QCOMPARE(readFile(path("Zelk.cfg")), DesignFile);
    QVERIFY(answersDone());
}

void NamedSettingsWindowTest::closingTheLoadDialogChangesNothing() {
    writeFile(path("Zelk.cfg"), DesignFile);
    writeFile(path("fast.cfg"), "[Zelk]\r\nHash=64\r\n");
    openWindow();
    QStringList listed;
    // A line is selected but the dialog is closed, so the selection must have no effect.
    answers->expectLoadDialog(&listed, "fast", "btnClose");
    click("btnLoadSetting");
    // Here the load button is pressed with nothing selected. The dialog must still end by itself:
    // if it stayed open, a later poll would find the queue empty and record it as unexpected.
    answers->expectLoadDialog(&listed, "", "btnLoad");
    click("btnLoadSetting");
    QCOMPARE(window->workingSettingsFile(), path("Zelk.cfg"));
    QCOMPARE(upDown("Hash")->value(), 32);
    QVERIFY(answersDone());
}

void NamedSettingsWindowTest::setSettingCopiesTheNamedFile() {
    // The leading remark and the short table make this text one that only a byte for byte copy is
    // sure to reproduce, not a rewrite from the window's values.
    const QByteArray named = "; tuned by hand\r\n[Zelk]\r\nHash=64\r\nBlackPawnFields=1,2,3\r\n";
    // The extra table line is absent from the named file, so it must be gone after the copy.
    writeFile(path("Zelk.cfg"), DesignFile + "WhitePawnFields=" + WhitePawnTable.toLatin1() + "\r\n");
    writeFile(path("fast.cfg"), named);
    openWindow();
    QStringList listed;
    answers->expectLoadDialog(&listed, "fast", "btnLoad");
    click("btnLoadSetting");
    click("btnSetSetting");
    QCOMPARE(readFile(path("Zelk.cfg")), named);
    QCOMPARE(readFile(path("fast.cfg")), named);
    // Copying onto the active file does not switch the window to it: fast.cfg stays the one being
    // edited.
    QCOMPARE(window->workingSettingsFile(), path("fast.cfg"));
    QCOMPARE(statusText(), QString("Working on setting: fast"));
    QVERIFY(answersDone());
}

void NamedSettingsWindowTest::failedCopyIsReported() {
    writeFile(path("fast.cfg"), "[Zelk]\r\nHash=64\r\n");
    // Opens with no Zelk.cfg in place, which leaves the name free for the folder made below.
    openWindow();
    QStringList listed;
    answers->expectLoadDialog(&listed, "fast", "btnLoad");
    click("btnLoadSetting");
    // The active file's place is taken by a folder, so the copy must fail.
    QVERIFY(QDir(folder->path()).mkdir("Zelk.cfg"));
    ShownMessage failed;
    answers->expectMessage(&failed);
    click("btnSetSetting");
    // A failed copy shows as critical, while a refused name is only a warning.
    QCOMPARE(failed.icon, QMessageBox::Critical);
    QVERIFY2(failed.text.contains("fast.cfg") && failed.text.contains("Zelk.cfg"), qPrintable(failed.text));
    // The folder must survive the failed copy, neither removed nor replaced by a file.
    QVERIFY(QFileInfo(path("Zelk.cfg")).isDir());
    QVERIFY(answersDone());
}

// Supplies main(), which creates the application object and runs the private slots as tests. The
// moc file is included because the Q_OBJECT class is declared in this source file, not in a
// header.
QTEST_MAIN(NamedSettingsWindowTest)
#include "NamedSettingsWindowTest.moc"
