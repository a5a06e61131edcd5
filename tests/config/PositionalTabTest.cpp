// The Positional tab: the piece-square table grid, what may be typed into
// it, and the tables stored under their keys.
#include "TableColours.h"
#include "WindowTest.h"

// Edits the grid on the Positional tab and compares three places: the cells, the session's table
// and the line stored in the .cfg file. A stored table is a row of 120 numbers on a board ten wide
// with a border, and the grid shows the 64 squares inside it, so a cell's index is 21 + 10 * row +
// column. btnSaveFV writes the shown table under its own key, apart from the other settings. As in
// the other window tests, the answer to a box must be queued before the action that opens it.
class PositionalTabTest : public WindowTest {
    Q_OBJECT

private slots:
    // Each private slot runs as one test, in this order; notAllowedCellValues runs once for every
    // row of its _data slot.
    void storeTableAndReload();
    void storedTextKeepsLeadingZeros();
    void notAllowedCellValues_data();
    void notAllowedCellValues();
    void typedCharactersAreFiltered();
    void damagedTableShowsItsDefaults();
    void storingAfterADamagedTableWritesACompleteTable();
    void blackTablesAreShownFromWhitesSide();
    void savingUnderANewNameKeepsTheTables();
    void switchingTablesAsksBeforeEditsGo();
    void cellsShowEveryValueUnclipped();
    void squaresAreColouredByValueAndRecolouredAtOnce();
};

void PositionalTabTest::storeTableAndReload() {
    openWindow();
    showTab("TabPositional");
    click("btnSaveFV");
    // There was no file before, so the result is exactly a section and one key: storing a table
    // writes the default numbers in full and none of the other settings.
    QCOMPARE(readFile(path("Zelk.cfg")), "[Zelk]\r\nWhitePawnFields=" + WhitePawnTable.toLatin1() + "\r\n");

    find<QTableWidget>("FVGrid")->item(1, 0)->setText("-12");
    find<QTableWidget>("FVGrid")->item(7, 7)->setText("32767");
    click("btnSaveFV");
    QString expected = WhitePawnTable;
    QStringList parts = expected.split(',');
    // Row 1, column 0 is index 21 + 10 + 0 = 31, and row 7, column 7 is 21 + 70 + 7 = 98, the last
    // square on the board. 32767 is also the largest value a cell may hold.
    parts[31] = "-12";
    parts[98] = "32767";
    QCOMPARE(readFile(path("Zelk.cfg")), "[Zelk]\r\nWhitePawnFields=" + parts.join(',').toLatin1() + "\r\n");

    // Saving the other values afterwards keeps the table line. The table made
    // the active file, so the save asks a name, and the name Zelk is that file.
    answers->expectInput("Zelk");
    click("btnSaveSetting");
    QByteArray saved = readFile(path("Zelk.cfg"));
    // The table line keeps its place at the top and the other settings follow it, so this save
    // adds keys and does not write the file anew.
    QVERIFY(saved.startsWith("[Zelk]\r\nWhitePawnFields=" + parts.join(',').toLatin1() + "\r\nNullmove=2\r\n"));

    // The old window goes first, so the values checked below can only come from the file.
    window.reset();
    openWindow();
    QCOMPARE(gridRow(1), QString("-12 15 24 32 32 24 15 10"));
    QCOMPARE(cell(7, 7), QString("32767"));
    QCOMPARE(window->session().table()[31], -12);
    QVERIFY(answersDone());
}

void PositionalTabTest::storedTextKeepsLeadingZeros() {
    openWindow();
    showTab("TabPositional");
    auto* box = find<QComboBox>("FVBox");
    box->setCurrentText("White Knight");
    // The file must keep the text as typed while the grid shows the number it stands for: 007 is
    // stored, and 7 is shown after the table is read again.
    find<QTableWidget>("FVGrid")->item(0, 0)->setText("007");
    click("btnSaveFV");
    QByteArray stored = readFile(path("Zelk.cfg"));
    // The 21 zeros before 007 are the border, indexes 0 to 20, so the first cell of the grid lands
    // at index 21.
    QVERIFY2(stored.contains("\r\nWhiteKnightFields=0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,007,-3,1,"), stored);

    // Going to another table and back makes the grid reload the knight's table from what was
    // stored instead of leaving the typed text in the cell.
    box->setCurrentText("White Pawn");
    QCOMPARE(gridRow(0), QString("0 0 0 0 0 0 0 0"));
    box->setCurrentText("White Knight");
    QCOMPARE(gridRow(0), QString("7 -3 1 3 3 1 -3 -7"));
    QVERIFY(answersDone());
}

// The first rows are texts that are not whole numbers in the accepted form; 40000 is one, but lies
// above the limit of 32767.
void PositionalTabTest::notAllowedCellValues_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("minus alone") << "-";
    QTest::newRow("minus after a digit") << "5-";
    QTest::newRow("letter") << "1a";
    QTest::newRow("blank") << " 4";
    QTest::newRow("beyond 16 bits") << "40000";
}

void PositionalTabTest::notAllowedCellValues() {
    QFETCH(QString, text);
    writeFile(path("Zelk.cfg"), DesignFile);
    openWindow();
    showTab("TabPositional");
    // A good value next to the bad one: it must not be stored either, so one bad cell stops the
    // whole table.
    find<QTableWidget>("FVGrid")->item(0, 0)->setText("5");
    // setText puts the text straight into the cell, past the filter on typed keys, so it is the
    // check made when storing that has to catch it.
    find<QTableWidget>("FVGrid")->item(6, 3)->setText(text);
    ShownMessage error;
    answers->expectMessage(&error);
    click("btnSaveFV");
    QCOMPARE(error.text, QString("There is a not allowed field value!"));
    QCOMPARE(error.icon, QMessageBox::Critical);
    QCOMPARE(readFile(path("Zelk.cfg")), DesignFile);
    QCOMPARE(cell(6, 3), text);
    // Index 21 is the cell that was given 5. The session still has 0 there, so neither the file
    // nor the table in memory took part of the edit.
    QCOMPARE(window->session().table()[21], 0);
    QVERIFY(answersDone());
}

void PositionalTabTest::typedCharactersAreFiltered() {
    openWindow();
    showTab("TabPositional");
    auto* grid = find<QTableWidget>("FVGrid");
    grid->setFocus();
    grid->setCurrentCell(2, 2);

    ShownMessage error;
    answers->expectMessage(&error);
    // A key pressed on the grid opens the cell's editor, and the refused character must not get
    // into it.
    QTest::keyClick(grid, 'x');
    QCOMPARE(error.text, QString("This is a not allowed field value!"));
    QCOMPARE(error.icon, QMessageBox::Critical);
    auto* editor = grid->findChild<QLineEdit*>("FVGridEditor");
    QVERIFY(editor);
    QVERIFY(!editor->text().contains('x'));

    // Empties the editor so that the text compared below comes from the typed keys alone.
    editor->clear();
    ShownMessage plus;
    answers->expectMessage(&plus);
    // Only the plus is refused. The digits after it must still arrive once the box is closed,
    // which leaves -123.
    QTest::keyClicks(editor, "-1+23");
    QCOMPARE(plus.text, QString("This is a not allowed field value!"));
    QCOMPARE(editor->text(), QString("-123"));
    // Backspace is no digit or minus, so this checks that the filter lets editing keys through.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(editor->text(), QString("-12"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt's item delegate commits on Return through a queued call, so the cell gets its value a
    // little later and the check has to wait for it.
    QTRY_COMPARE(cell(2, 2), QString("-12"));

    click("btnSaveFV");
    // Cell (2, 2) is index 43. Its neighbours in the pawn table are 10 and 15 on the left and 32
    // on the right, so the pattern also fixes the place.
    QVERIFY(readFile(path("Zelk.cfg")).contains(",10,15,-12,32,"));
    QVERIFY(answersDone());
}

void PositionalTabTest::damagedTableShowsItsDefaults() {
    writeFile(path("Zelk.cfg"), DesignFile + "WhitePawnFields=1,2,x\r\n");
    ShownMessage atStart;
    // Queued before the window exists, because the message about the damaged table comes up by
    // itself at the start.
    answers->expectMessage(&atStart);
    openWindow();
    // Waits for the message, which may come only after openWindow has returned; atStart must not
    // be read before that.
    QTRY_VERIFY(answers->pending() == 0);
    const QString expected = "The table \"White Pawn\" (WhitePawnFields) in " + path("Zelk.cfg") +
                             " is damaged: 'x' is not a valid integer value.\n"
                             "The grid shows the table's default values; \"Set field values\" stores them.";
    QCOMPARE(atStart.text, expected);
    QCOMPARE(atStart.icon, QMessageBox::Critical);
    QCOMPARE(atStart.owner, window.get());
    // The message must come after its window is on the screen, or it would stand there without the
    // window it belongs to.
    QVERIFY(atStart.ownerShown);
    // The damage is confined to the table: the other values in the same file are still read.
    QCOMPARE(upDown("Hash")->value(), 32);
    QCOMPARE(gridRow(1), QString("10 15 24 32 32 24 15 10"));

    // The knight's table shown before never stands under the pawn's name.
    auto* box = find<QComboBox>("FVBox");
    box->setCurrentText("White Knight");
    QCOMPARE(gridRow(0), QString("-7 -3 1 3 3 1 -3 -7"));
    ShownMessage again;
    answers->expectMessage(&again);
    // The file is still damaged, so coming back to the pawn reports it again, with the same text,
    // and shows the defaults once more.
    box->setCurrentText("White Pawn");
    QCOMPARE(again.text, expected);
    QCOMPARE(gridRow(1), QString("10 15 24 32 32 24 15 10"));
    QCOMPARE(gridRow(0), QString("0 0 0 0 0 0 0 0"));
    QVERIFY(answersDone());
}

void PositionalTabTest::storingAfterADamagedTableWritesACompleteTable() {
    // An empty entry between two commas counts as damage too, not as a zero.
    writeFile(path("Zelk.cfg"), "[Zelk]\r\nWhitePawnFields=1,,3\r\n");
    ShownMessage atStart;
    answers->expectMessage(&atStart);
    openWindow();
    QTRY_VERIFY(answers->pending() == 0);
    QVERIFY2(atStart.text.contains("(WhitePawnFields)"), qPrintable(atStart.text));
    showTab("TabPositional");
    // Nothing was edited, yet all 120 default numbers are written over the damaged line. The
    // reopened window below then has no damage to report.
    click("btnSaveFV");
    QCOMPARE(readFile(path("Zelk.cfg")), "[Zelk]\r\nWhitePawnFields=" + WhitePawnTable.toLatin1() + "\r\n");
    window.reset();
    openWindow();
    QCOMPARE(gridRow(1), QString("10 15 24 32 32 24 15 10"));
    QVERIFY(answersDone());
}

void PositionalTabTest::blackTablesAreShownFromWhitesSide() {
    openWindow();
    auto* box = find<QComboBox>("FVBox");
    box->setCurrentText("Black Pawn");
    QCOMPARE(gridRow(0), QString("0 0 0 0 0 0 0 0"));
    // Row 0 is rank 8 and row 7 is rank 1, so row 6 is rank 2, where a black pawn is about to
    // promote. White's pawn has the same numbers in row 1.
    QCOMPARE(gridRow(6), QString("10 15 24 32 32 24 15 10"));
    QCOMPARE(gridRow(5), QString("10 15 24 32 32 24 15 10"));
    QCOMPARE(gridRow(3), QString("3 3 4 25 25 4 3 3"));
    // The 16 and 18 in the third and sixth columns differ, so this row would also show up a board
    // mirrored left to right.
    QCOMPARE(gridRow(4), QString("6 11 16 27 27 18 11 6"));
    box->setCurrentText("Black King endgame");
    QCOMPARE(gridRow(0), QString("0 0 1 2 2 1 0 0"));
    QCOMPARE(gridRow(7), QString("0 0 0 0 0 0 0 0"));
    box->setCurrentText("White King middlegame");
    QCOMPARE(gridRow(7), QString("3 3 14 -14 -8 -14 16 5"));
    QVERIFY(answersDone());
}

void PositionalTabTest::savingUnderANewNameKeepsTheTables() {
    writeFile(path("Zelk.cfg"), DesignFile);
    openWindow();
    showTab("TabPositional");
    find<QTableWidget>("FVGrid")->item(0, 0)->setText("99");
    click("btnSaveFV");
    answers->expectInput("fresh");
    click("btnSaveSetting");
    // Holds the border's 21 zeros and the edited first cell; the rest of the line is left out of
    // the check.
    const QByteArray table = "WhitePawnFields=" + QByteArray("0,").repeated(21) + "99,";
    QVERIFY(readFile(path("fresh.cfg")).contains(table));
    QStringList listed;
    answers->expectLoadDialog(&listed, "fresh", "btnLoad");
    click("btnLoadSetting");
    QCOMPARE(cell(0, 0), QString("99"));
    // Made active, the engine's file has the table the user made.
    ShownMessage done;
    answers->expectMessage(&done);
    click("btnSetSetting");
    QVERIFY(readFile(path("Zelk.cfg")).contains(table));
    QVERIFY(answersDone());
}

void PositionalTabTest::switchingTablesAsksBeforeEditsGo() {
    writeFile(path("Zelk.cfg"), DesignFile);
    openWindow();
    showTab("TabPositional");
    auto* box = find<QComboBox>("FVBox");
    auto* grid = find<QTableWidget>("FVGrid");
    ShownMessage question;
    // Cancel stays on the edited table.
    grid->item(0, 0)->setText("-9");
    answers->expectMessage(&question, QMessageBox::Cancel);
    box->setCurrentText("White Knight");
    QCOMPARE(question.text,
             QString("The table \"White Pawn\" has changes that are not stored.\nStore them before they are lost?"));
    // The box had already moved to White Knight when the question came, so Cancel has to set it
    // back, without asking a second time.
    QCOMPARE(box->currentText(), QString("White Pawn"));
    QCOMPARE(cell(0, 0), QString("-9"));
    QCOMPARE(readFile(path("Zelk.cfg")), DesignFile);
    // Discard shows the next table and stores nothing.
    answers->expectMessage(&question, QMessageBox::Discard);
    box->setCurrentText("White Knight");
    QCOMPARE(gridRow(0), QString("-7 -3 1 3 3 1 -3 -7"));
    QCOMPARE(readFile(path("Zelk.cfg")), DesignFile);
    // Save stores the edited table first.
    grid->item(0, 0)->setText("8");
    answers->expectMessage(&question, QMessageBox::Save);
    box->setCurrentText("White Pawn");
    // The pawn shows its 0 again: the -9 discarded earlier was not kept anywhere.
    QCOMPARE(cell(0, 0), QString("0"));
    // The edit goes under the key of the table being left, not of the one being chosen: 8 at index
    // 21, followed by the knight's own -3.
    QVERIFY(readFile(path("Zelk.cfg")).contains("\r\nWhiteKnightFields=" + QByteArray("0,").repeated(21) + "8,-3,"));
    // An unchanged table switches without a word.
    box->setCurrentText("Black Queen");
    QVERIFY(answersDone());
}

void PositionalTabTest::cellsShowEveryValueUnclipped() {
    openWindow();
    showTab("TabPositional");
    auto* grid = find<QTableWidget>("FVGrid");
    // The same margin Qt's common style leaves on each side of an item's text, so the room worked
    // out below is what the text really gets.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    // -32768 and -10000 have the most characters a 16-bit value can need. The last value stays in
    // the cell and is the one stored and read back at the end.
    for (const QString& value : {QString("-32768"), QString("32767"), QString("-10000")}) {
        grid->item(3, 4)->setText(value);
        const QModelIndex index = grid->model()->index(3, 4);
        const QRect cell = grid->visualRect(index);
        // The item view lays the text out in fractions of a pixel and elides
        // it when it is wider than the cell less its margins.
        const QFontMetricsF metrics(grid->font());
        const int room = cell.width() - 2 * margin;
        QVERIFY2(metrics.horizontalAdvance(value) <= room,
                 qPrintable(value + ": " + QString::number(metrics.horizontalAdvance(value)) + " > " +
                            QString::number(room)));
        QCOMPARE(metrics.elidedText(value, Qt::ElideRight, room), value);
        QVERIFY(grid->fontMetrics().height() <= cell.height() + 2);
    }
    // Every column is wide enough, and the grid fits its tab.
    for (int column = 0; column < 8; ++column) QCOMPARE(grid->columnWidth(column), grid->columnWidth(0));
    QWidget* tab = find<QWidget>("TabPositional");
    // mapTo gives the grid's corner in the tab's coordinates, so the rectangles can be compared
    // even if other widgets lie between the two.
    QVERIFY2(tab->rect().contains(QRect(grid->mapTo(tab, QPoint(0, 0)), grid->size())),
             qPrintable(QString("grid %1 wide in a tab %2 wide").arg(grid->width()).arg(tab->width())));

    click("btnSaveFV");
    window.reset();
    openWindow();
    QCOMPARE(cell(3, 4), QString("-10000"));
    QVERIFY(answersDone());
}

// The heat map behind the grid: each square on the colour of its value, and a
// cell the user edits changes colour at once, before the table is stored.
void PositionalTabTest::squaresAreColouredByValueAndRecolouredAtOnce() {
    openWindow();
    showTab("TabPositional");
    auto* grid = find<QTableWidget>("FVGrid");
    auto colourAt = [&](int row, int column) { return grid->item(row, column)->background().color(); };
    auto qColour = [](SquareColour c) { return QColor(c.red, c.green, c.blue); };
    auto expected = [&](int value, int scale) { return qColour(valueColour(value, scale)); };

    // Each table is coloured as it is shown: the knight's, of both signs.
    find<QComboBox>("FVBox")->setCurrentText("White Knight");
    // Worked out from the session's table and not from the cells, so a grid coloured in the wrong
    // order does not pass. Square 11, for example, is row 1, column 3, which is d7.
    const auto knight = squareColours(window->session().tableSquares());
    for (int square = 0; square < BoardSquares; ++square)
        QCOMPARE(colourAt(square / 8, square % 8), qColour(knight[square]));
    QVERIFY(colourAt(0, 0).blue() > colourAt(0, 0).red());  // a8: -7

    // The white pawn: 0 on its first rank, 32 its largest value (d7).
    find<QComboBox>("FVBox")->setCurrentText("White Pawn");
    // The scale is the largest size of any value in the table, sign left aside; 32 for the white
    // pawn.
    QCOMPARE(colourAt(0, 0), expected(0, 32));
    QCOMPARE(colourAt(1, 3), expected(32, 32));
    QCOMPARE(colourAt(4, 3), expected(25, 32));

    grid->item(7, 0)->setText("-64");
    // Compared without waiting: the colour has to change within setText itself. The scale is now
    // 64, because -64 counts by its size.
    QCOMPARE(colourAt(7, 0), expected(-64, 64));
    // The new largest value rescales the others.
    QCOMPARE(colourAt(1, 3), expected(32, 64));
    grid->item(7, 0)->setText("abc");
    // A text that is no number gets a colour of its own and drops out of the scale, which returns
    // to 32 for the other squares.
    QCOMPARE(colourAt(7, 0), qColour(NoValueColour));
    QCOMPARE(colourAt(1, 3), expected(32, 32));
    QVERIFY(answersDone());
}

QTEST_MAIN(PositionalTabTest)
#include "PositionalTabTest.moc"
