// The General tab: its check boxes as the engine reads them, the log file
// box, and the buttons that show and delete the log.
#include "WindowTest.h"

// Each slot prepares files in the test's own folder, opens the window on them, works the controls,
// and compares the bytes on disk or the recorded dialogs and links. Files go in before
// openWindow() because the window fills its boxes from them. Answers to dialogs are queued in
// "answers" before the click that raises them, and answersDone() closes each slot.
class GeneralTabTest : public WindowTest {
    Q_OBJECT

private slots:
    void emptyLogFileBoxIsSavedAsTheDefault();
    void headerOnlyFileUnticksCheckBoxes();
    void switchesTheEngineTakesAsOnStayOnWhenSaved();
    void bytesThatAreNotUtf8RoundTrip();
    void viewLog();
    void deleteLog();
    void missingLogIsReportedByBothButtons();
    void logPathIsTheBoxTextAfterTheFolder();
    void logNamesTheEngineWouldCutAreRefused();
    void classicBoxSaysWhatItDoesAndIsSaved();
    void tabsSayWhichValuesActOnlyWithClassicOff();
};

void GeneralTabTest::emptyLogFileBoxIsSavedAsTheDefault() {
    openWindow();
    showTab("TabGeneral");
    find<QLineEdit>("Logfile")->clear();
    // No expectInput() here: this save must go through without the name prompt that most other
    // saves in this class answer.
    click("btnSaveSetting");
    QCOMPARE(find<QLineEdit>("Logfile")->text(), QString("Zelk.log"));
    // The whole file is compared, so an empty "Logfile=" line or any other stray byte would fail.
    QCOMPARE(readFile(path("Zelk.cfg")), DesignFile);
    QVERIFY(answersDone());
}

// A section without keys still gives the number boxes and the log name their usual values, but
// these three check boxes come up unticked.
void GeneralTabTest::headerOnlyFileUnticksCheckBoxes() {
    writeFile(path("Zelk.cfg"), "[Zelk]\r\n");
    openWindow();
    for (const char* key : {"Logging", "OwnBook", "Ponder"}) QVERIFY2(!checkBox(key)->isChecked(), key);
    QCOMPARE(upDown("Nullmove")->value(), 2);
    QCOMPARE(upDown("Hash")->value(), 32);
    QCOMPARE(upDown("BlackBishop")->value(), 325);
    QCOMPARE(find<QLineEdit>("Logfile")->text(), QString("Zelk.log"));
    QCOMPARE(statusText(), QString("Working on setting: Zelk"));
    QVERIFY(answersDone());
}

void GeneralTabTest::bytesThatAreNotUtf8RoundTrip() {
    // A log name saved by an 8-bit editor.
    writeFile(path("Zelk.cfg"), "; caf\xE9\r\n[Zelk]\r\nLogfile=caf\xE9.log\r\n");
    openWindow();
    // The lone byte E9 is no valid UTF-8, so it is taken as one 8-bit character and shown as é,
    // which the test spells C3 A9.
    QCOMPARE(find<QLineEdit>("Logfile")->text(), QString::fromUtf8("caf\xC3\xA9.log"));
    answers->expectInput("Zelk");
    click("btnSaveSetting");
    QByteArray saved = readFile(path("Zelk.cfg"));
    // Only the start is compared because the save appends the keys the file lacked, Nullmove
    // first. The comment and the log name must still hold the single byte E9.
    QVERIFY2(saved.startsWith("; caf\xE9\r\n[Zelk]\r\nLogfile=caf\xE9.log\r\nNullmove=2\r\n"), saved.constData());
    // EF BF BD is U+FFFD, the character a lossy UTF-8 decoder puts in place of bytes it cannot
    // read.
    QVERIFY(!saved.contains("\xEF\xBF\xBD"));

    // A name the user types goes out as UTF-8.
    find<QLineEdit>("Logfile")->setText(QString::fromUtf8("th\xC3\xA9.log"));
    answers->expectInput("Zelk");
    click("btnSaveSetting");
    QVERIFY(readFile(path("Zelk.cfg")).contains("\r\nLogfile=th\xC3\xA9.log\r\n"));
    QVERIFY(answersDone());
}

void GeneralTabTest::viewLog() {
    writeFile(path("Zelk.log"), "log\r\n");
    QVERIFY(QDir(folder->path()).mkdir("logs"));
    writeFile(path("logs/engine.log"), "log\r\n");
    openWindow();
    showTab("TabGeneral");
    click("btnViewLog");
    // Nothing opens for real: the links land in openedUrls, which keeps growing within a slot.
    QCOMPARE(openedUrls, QList<QUrl>({QUrl::fromLocalFile(path("Zelk.log"))}));

    find<QLineEdit>("Logfile")->setText("logs/engine.log");
    click("btnViewLog");
    // The size is checked first because a failed QCOMPARE leaves the slot, so index 1 below is
    // never read from a shorter list.
    QCOMPARE(openedUrls.size(), 2);
    QCOMPARE(openedUrls[1], QUrl::fromLocalFile(path("logs/engine.log")));
    QVERIFY(answersDone());
}

void GeneralTabTest::deleteLog() {
    writeFile(path("Zelk.log"), "log\r\n");
    openWindow();
    showTab("TabGeneral");
    ShownMessage asked;
    // The pointer is filled when the box appears, so "asked" may only be read after the click.
    answers->expectMessage(&asked, QMessageBox::No);
    click("btnDelLog");
    QCOMPARE(asked.text, "Delete log file?\r\n<" + path("Zelk.log") + ">");
    QCOMPARE(asked.icon, QMessageBox::Question);
    // Answering No must leave the file alone; the same file then serves for the Yes round.
    QVERIFY(QFile::exists(path("Zelk.log")));

    answers->expectMessage(&asked, QMessageBox::Yes);
    click("btnDelLog");
    QVERIFY(!QFile::exists(path("Zelk.log")));
    QVERIFY(answersDone());
}

void GeneralTabTest::missingLogIsReportedByBothButtons() {
    QVERIFY(QDir(folder->path()).mkdir("Zelk.log"));  // a folder is no log file
    openWindow();
    showTab("TabGeneral");
    for (const char* button : {"btnViewLog", "btnDelLog"}) {
        // A fresh record for each button, so the text left by the first cannot pass for the
        // second's.
        ShownMessage missing;
        answers->expectMessage(&missing);
        click(button);
        QCOMPARE(missing.text, "Log file not found.\r\n<" + path("Zelk.log") + ">");
        QCOMPARE(missing.icon, QMessageBox::Information);
    }
    // Neither button may act on the folder: it is not opened, and it still stands after the delete
    // button.
    QVERIFY(openedUrls.isEmpty());
    QVERIFY(QFileInfo(path("Zelk.log")).isDir());
    QVERIFY(answersDone());
}

void GeneralTabTest::logPathIsTheBoxTextAfterTheFolder() {
    openWindow();
    showTab("TabGeneral");
    // Each pair is the typed text and the path the message must show. None of these files exists,
    // so the "not found" message reveals the path. An empty box gives the folder with a slash,
    // ".." is not folded away, and an absolute path gets no folder in front.
    const QList<QPair<QString, QString>> cases = {
        {"", folder->path() + "/"},
        // The engine skips the blanks before a name: so does the path.
        {" spaced.log", folder->path() + "/spaced.log"},
        {"logs/../x.log", folder->path() + "/logs/../x.log"},
        {folder->path() + "/abs.log", folder->path() + "/abs.log"},
    };
    for (const auto& [typed, shown] : cases) {
        find<QLineEdit>("Logfile")->setText(typed);
        for (const char* button : {"btnViewLog", "btnDelLog"}) {
            ShownMessage missing;
            answers->expectMessage(&missing);
            click(button);
            QCOMPARE(missing.text, "Log file not found.\r\n<" + shown + ">");
        }
    }
    QVERIFY(openedUrls.isEmpty());
    QVERIFY(answersDone());
}

// A hand-written "1" is on for the engine: the box shows it ticked, and the
// next save keeps logging on instead of silently turning it off.
void GeneralTabTest::switchesTheEngineTakesAsOnStayOnWhenSaved() {
    // "1" and "T" stand for on and "0" for off, none of them the spelling the program itself
    // saves.
    writeFile(path("Zelk.cfg"), "[Zelk]\r\nLogging=1\r\nOwnBook=T\r\nPonder=0\r\n");
    openWindow();
    showTab("TabGeneral");
    QVERIFY(checkBox("Logging")->isChecked());
    QVERIFY(checkBox("OwnBook")->isChecked());
    QVERIFY(!checkBox("Ponder")->isChecked());
    // Saving under another name puts the result in mine.cfg, where the three switches must appear
    // as true or false.
    answers->expectInput("mine");
    click("btnSaveSetting");
    const QByteArray saved = readFile(path("mine.cfg"));
    // The leading line break ties the match to a whole line, so a longer key ending in "Logging"
    // would not count.
    QVERIFY2(saved.contains("\r\nLogging=true\r\n"), saved.constData());
    QVERIFY2(saved.contains("\r\nOwnBook=true\r\n"), saved.constData());
    QVERIFY2(saved.contains("\r\nPonder=false\r\n"), saved.constData());
    QVERIFY(answersDone());
}

void GeneralTabTest::logNamesTheEngineWouldCutAreRefused() {
    writeFile(path("Zelk.cfg"), DesignFile);
    openWindow();
    showTab("TabGeneral");
    find<QLineEdit>("Logfile")->setText("my log.txt");
    ShownMessage refused;
    // The two answers are queued in the order the dialogs come: first the name prompt, then the
    // refusal.
    answers->expectInput("Zelk");
    answers->expectMessage(&refused);
    click("btnSaveSetting");
    QCOMPARE(refused.text, QString("The log file name \"my log.txt\" cannot be used: the engine ends a log name at a "
                                   "blank, so it would write its log to another file.\nNothing was saved."));
    QCOMPARE(refused.icon, QMessageBox::Warning);
    // The refusal comes after a name was given, so this shows that the existing file was not
    // touched.
    QCOMPARE(readFile(path("Zelk.cfg")), DesignFile);
    // A name without a blank is saved, and View log finds the file the engine writes.
    find<QLineEdit>("Logfile")->setText("my_log.txt");
    answers->expectInput("Zelk");
    click("btnSaveSetting");
    QVERIFY(readFile(path("Zelk.cfg")).contains("\r\nLogfile=my_log.txt\r\n"));
    // The log must exist before the click, or View log would report it missing instead of opening
    // it.
    writeFile(path("my_log.txt"), "log\n");
    click("btnViewLog");
    QCOMPARE(openedUrls, QList<QUrl>({QUrl::fromLocalFile(path("my_log.txt"))}));
    QVERIFY(answersDone());
}

// The Classic box: ticked for a file without the key, unticked by one that
// turns Classic off, saved as the engine reads it, and explained beside it.
void GeneralTabTest::classicBoxSaysWhatItDoesAndIsSaved() {
    // The file has a key but no Classic line, so the tick below comes from the default and not
    // from the file.
    writeFile(path("Zelk.cfg"), "[Zelk]\r\nHash=64\r\n");
    openWindow();
    showTab("TabGeneral");
    QCheckBox* classic = checkBox("Classic");
    QCOMPARE(classic->text(), QString("Classic"));
    QVERIFY(classic->isChecked());
    QVERIFY(classic->isVisible());
    QLabel* sentence = find<QLabel>("lblClassic");
    QVERIFY(sentence->isVisible());
    QVERIFY2(sentence->text().contains("Classic on, Zelk plays as it always has"), qPrintable(sentence->text()));
    // Coordinates grow downwards, so a larger top means the sentence starts lower than the box.
    QVERIFY(sentence->geometry().top() > classic->geometry().top());

    // With the file gone, the save writes it again without asking a name.
    QFile::remove(path("Zelk.cfg"));
    classic->setChecked(false);
    click("btnSaveSetting");
    QVERIFY(readFile(path("Zelk.cfg")).contains("\r\nClassic=false\r\n"));

    writeFile(path("Zelk.cfg"), "[Zelk]\r\nClassic=true\r\n");
    // The old window goes first, so the tick is read from the rewritten file and not carried over
    // from the box unticked above.
    window.reset();
    openWindow();
    QVERIFY(checkBox("Classic")->isChecked());
    // "0" must untick the box just as the saved "false" would.
    writeFile(path("Zelk.cfg"), "[Zelk]\r\nClassic=0\r\n");
    window.reset();
    openWindow();
    QVERIFY(!checkBox("Classic")->isChecked());
    QVERIFY(answersDone());
}

// The Style, Positional and General tabs each say that their values act only
// with Classic off; the Material tab, whose values always act, says nothing.
void GeneralTabTest::tabsSayWhichValuesActOnlyWithClassicOff() {
    openWindow();
    struct Expected {
        const char* tab;
        const char* note;
    };
    const Expected tabs[] = {
        {"TabStyle", "The null move acts only with Classic off (General tab)."},
        {"TabPositional", "These tables act only with Classic off (General tab)."},
        {"TabGeneral", "Ponder, the book and the hash act only with Classic off."},
    };
    for (const Expected& expected : tabs) {
        // A widget on a tab that is not in front does not count as visible, so the tab is shown
        // before its note is checked.
        showTab(expected.tab);
        // The search starts at the tab because several tabs hold a label of this same name; a
        // search of the whole window could return another tab's note.
        auto* note = find<QWidget>(expected.tab)->findChild<QLabel*>("lblClassicOff");
        // A failed check leaves the slot here, before the null pointer would be used.
        QVERIFY2(note != nullptr, expected.tab);
        QCOMPARE(note->text(), QString(expected.note));
        QVERIFY2(note->isVisible(), expected.tab);
    }
    showTab("TabMaterial");
    QVERIFY(find<QWidget>("TabMaterial")->findChild<QLabel*>("lblClassicOff") == nullptr);
    QVERIFY(answersDone());
}

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included after
// it.
QTEST_MAIN(GeneralTabTest)
#include "GeneralTabTest.moc"
