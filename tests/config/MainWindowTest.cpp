// Drives the real main window on the offscreen platform, each test in a
// program folder of its own.
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

#include <QStyle>
#include <cerrno>
#include <cstring>

#include "ElidedLabel.h"
#include "ModalAnswers.h"
#include "TempFolder.h"
#include "ZelkConfigUnit.h"

namespace {

const QByteArray DesignFile =
    "[Zelk]\r\nNullmove=2\r\nWhitePawn=100\r\nWhiteKnight=300\r\nWhiteRook=500\r\nWhiteBishop=325\r\n"
    "WhiteQueen=900\r\nBlackQueen=900\r\nBlackRook=500\r\nBlackBishop=325\r\nBlackKnight=300\r\n"
    "BlackPawn=100\r\nLogging=true\r\nLogfile=Zelk.log\r\nOwnBook=true\r\nBookDepth=12\r\nHash=32\r\n"
    "Ponder=true\r\n";

const QString WhitePawnTable =
    "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
    "0,0,0,0,0,0,0,0,0,0,0,10,15,24,32,32,24,15,10,0,"
    "0,10,15,24,32,32,24,15,10,0,0,6,11,16,27,27,18,11,6,0,"
    "0,3,3,4,25,25,4,3,3,0,0,3,3,4,12,12,4,3,3,0,"
    "0,3,3,4,0,0,4,3,3,0,0,0,0,0,0,0,0,0,0,0,"
    "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

public slots:
    // Stands in for the desktop's opener, so no editor or browser starts.
    void openUrl(const QUrl& url) { openedUrls << url; }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void startsWithDesignValuesWithoutAFile();
    void windowHasItsControlsCaptionsAndRanges();
    void firstSaveCreatesTheActiveFileAndTheNextAsksAName();
    void changedValuesAreSavedAndReadBack();
    void emptyLogFileBoxIsSavedAsTheDefault();
    void headerOnlyFileUnticksCheckBoxes();
    void fileValuesShown_data();
    void fileValuesShown();
    void saveUnderANewName();
    void cancelledOrEmptyNameChangesNothing_data();
    void cancelledOrEmptyNameChangesNothing();
    void namesLeavingTheFolderAreRefused_data();
    void namesLeavingTheFolderAreRefused();
    void loadNamedSettings();
    void closingTheLoadDialogChangesNothing();
    void setSettingCopiesTheNamedFile();
    void failedCopyIsReported();
    void storeTableAndReload();
    void storedTextKeepsLeadingZeros();
    void notAllowedCellValues_data();
    void notAllowedCellValues();
    void typedCharactersAreFiltered();
    void damagedTableShowsItsDefaults();
    void storingAfterADamagedTableWritesACompleteTable();
    void blackTablesAreShownFromWhitesSide();
    void savingUnderANewNameStartsWithoutTables();
    void viewLog();
    void deleteLog();
    void missingLogIsReportedByBothButtons();
    void logPathIsTheBoxTextAfterTheFolder();
    void webLabelOpensTheWebPage();
    void infoTabIsCentred();
    void closeButtonEndsWithoutSaving();
    void unwritableFileShowsAnError();
    void unreadableFileGivesOneMessageOverTheWindow();
    void failedSaveLeavesTheOldFile();
    void byteOrderMarkIsRead();
    void bytesThatAreNotUtf8RoundTrip();
    void cellsShowEveryValueUnclipped();
    void statusBarNamesTheFolderAndElidesLongTexts();
    void engineReadsWhatTheToolSaved();

private:
    // Opens the main window on the test's folder, shown as a user sees it.
    void openWindow();
    template <class T> T* find(const char* name)
    {
        T* found = window->findChild<T*>(name);
        if (!found)
            qWarning("no control named %s", name);
        return found;
    }
    QSpinBox* upDown(const char* key) { return find<QSpinBox>(key); }
    QCheckBox* checkBox(const char* key) { return find<QCheckBox>(key); }
    void click(const char* button);
    void showTab(const char* name);
    QString statusText() { return find<QLabel>("StatusPanel")->text(); }
    QString cell(int row, int column);
    QString gridRow(int row);
    QString path(const QString& name) const { return folder->path() + "/" + name; }
    bool answersDone();

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<ModalAnswers> answers;
    std::unique_ptr<TfrmMain> window;
    QList<QUrl> openedUrls;
};

void MainWindowTest::initTestCase()
{
    QDesktopServices::setUrlHandler("file", this, "openUrl");
    QDesktopServices::setUrlHandler("https", this, "openUrl");
}

void MainWindowTest::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler("file");
    QDesktopServices::unsetUrlHandler("https");
}

void MainWindowTest::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    answers = std::make_unique<ModalAnswers>();
    openedUrls.clear();
}

void MainWindowTest::cleanup()
{
    window.reset();
    answers.reset();
    folder.reset();
}

void MainWindowTest::openWindow()
{
    window = std::make_unique<TfrmMain>(folder->path());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void MainWindowTest::click(const char* button)
{
    QPushButton* pressed = find<QPushButton>(button);
    QVERIFY(pressed);
    QVERIFY2(pressed->isVisible(), button);
    QTest::mouseClick(pressed, Qt::LeftButton);
}

void MainWindowTest::showTab(const char* name)
{
    auto* tabs = find<QTabWidget>("PageControl");
    tabs->setCurrentWidget(find<QWidget>(name));
    QVERIFY(find<QWidget>(name)->isVisible());
}

QString MainWindowTest::cell(int row, int column)
{
    QTableWidgetItem* item = find<QTableWidget>("FVGrid")->item(row, column);
    return item ? item->text() : QString("<none>");
}

QString MainWindowTest::gridRow(int row)
{
    QStringList texts;
    for (int column = 0; column < 8; ++column)
        texts << cell(row, column);
    return texts.join(' ');
}

bool MainWindowTest::answersDone()
{
    if (!answers->unexpected().isEmpty())
        qWarning() << answers->unexpected();
    if (answers->pending() != 0)
        qWarning("%d expected boxes never opened", answers->pending());
    return answers->unexpected().isEmpty() && answers->pending() == 0;
}

// Start-up and the window

void MainWindowTest::startsWithDesignValuesWithoutAFile()
{
    openWindow();
    const QList<QPair<const char*, int>> numbers = {
        {"Nullmove", 2},      {"WhitePawn", 100},  {"WhiteKnight", 300}, {"WhiteRook", 500},
        {"WhiteBishop", 325}, {"WhiteQueen", 900}, {"BlackQueen", 900},  {"BlackRook", 500},
        {"BlackBishop", 325}, {"BlackKnight", 300}, {"BlackPawn", 100},  {"BookDepth", 12},
        {"Hash", 32},
    };
    for (const auto& [key, value] : numbers) {
        QVERIFY2(upDown(key), key);
        QCOMPARE(upDown(key)->value(), value);
    }
    for (const char* key : {"Logging", "OwnBook", "Ponder"})
        QVERIFY2(checkBox(key)->isChecked(), key);
    QCOMPARE(find<QLineEdit>("Logfile")->text(), QString("Zelk.log"));
    QVERIFY(!find<QLineEdit>("Logfile")->isReadOnly());

    QCOMPARE(statusText(), QString("Working on setting: Zelk"));
    QCOMPARE(window->mainSettingsFile(), path("Zelk.cfg"));
    QCOMPARE(window->workingSettingsFile(), path("Zelk.cfg"));
    QCOMPARE(find<QTabWidget>("PageControl")->currentIndex(), 0);
    QCOMPARE(find<QLabel>("lblVersion")->text(), QString("Zelk Config 0.0.10"));

    // The white pawn's table with the board's headers, rank 8 at the top.
    QCOMPARE(find<QComboBox>("FVBox")->currentText(), QString("White Pawn"));
    auto* grid = find<QTableWidget>("FVGrid");
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(grid->verticalHeaderItem(i)->text(), " " + QString::number(8 - i));
        QCOMPARE(grid->horizontalHeaderItem(i)->text(), " " + QString(QChar('A' + i)));
    }
    QCOMPARE(gridRow(0), QString("0 0 0 0 0 0 0 0"));
    QCOMPARE(gridRow(1), QString("10 15 24 32 32 24 15 10"));
    QCOMPARE(gridRow(3), QString("6 11 16 27 27 18 11 6"));
    QCOMPARE(gridRow(4), QString("3 3 4 25 25 4 3 3"));
    auto* full = find<QTableWidget>("FullFVGrid");
    QVERIFY(!full->isVisible());
    QCOMPARE(full->rowCount(), 12);
    QCOMPARE(full->columnCount(), 10);

    QVERIFY(filesIn(folder->path()).isEmpty());
    QVERIFY(answersDone());
}

void MainWindowTest::windowHasItsControlsCaptionsAndRanges()
{
    openWindow();
    QCOMPARE(window->windowTitle(), QString("Zelk Config"));
    QCOMPARE(window->minimumSize(), QSize(398, 436));
    QCOMPARE(window->maximumSize(), QSize(398, 436));
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(window->font().pixelSize(), 11);

    auto* tabs = find<QTabWidget>("PageControl");
    QStringList tabTexts;
    for (int i = 0; i < tabs->count(); ++i)
        tabTexts << tabs->tabText(i);
    QCOMPARE(tabTexts, QStringList({"Style", "Positional", "Material", "General", "Info"}));
    QCOMPARE(tabs->widget(4)->objectName(), QString("TabInfo"));

    const QList<QPair<const char*, const char*>> buttons = {
        {"btnLoadSetting", "&Load setting"}, {"btnSaveSetting", "&Save setting"}, {"btnSetSetting", "Se&t setting"},
        {"btnClose", "&Close"},          {"btnViewLog", "View log"},          {"btnDelLog", "Delete log"},
        {"btnSaveFV", "Set field values"}, {"btnLoad", "&Load"},             {"btnDelete", "&Delete"},
    };
    for (const auto& [name, caption] : buttons) {
        QVERIFY2(find<QPushButton>(name), name);
        QCOMPARE(find<QPushButton>(name)->text(), QString(caption));
    }
    QVERIFY(!find<QPushButton>("btnDelete")->isEnabled());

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
        QVERIFY2(box && control->isAncestorOf(box), shape.box);
        QVERIFY2(box->isReadOnly(), shape.box);
        QCOMPARE(box->text(), QString::number(control->value()));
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
    QTest::keyClick(hash, Qt::Key_Up);
    QCOMPARE(hash->value(), 40);
    QCOMPARE(find<QLineEdit>("Edit13")->text(), QString("40"));
    QTest::keyClick(find<QLineEdit>("Edit13"), Qt::Key_5);
    QCOMPARE(hash->value(), 40);
    showTab("TabStyle");
    QSpinBox* nullmove = upDown("Nullmove");
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(nullmove, Qt::Key_Up);
    QCOMPARE(nullmove->value(), 9);

    auto* box = find<QComboBox>("FVBox");
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    QCOMPARE(items, QStringList({"White Pawn", "White Knight", "White Bishop", "White Rook", "White Queen",
                                 "White King middlegame", "White King endgame", "Black Pawn", "Black Knight",
                                 "Black Bishop", "Black Rook", "Black Queen", "Black King middlegame",
                                 "Black King endgame"}));
    QVERIFY(!box->isEditable());

    auto* dialog = find<QDialog>("frmLoadSetting");
    QCOMPARE(dialog->windowTitle(), QString("Load setting"));
    QCOMPARE(dialog->minimumSize(), QSize(258, 284));
    QCOMPARE(find<QListWidget>("SettingToLoad")->size(), QSize(249, 249));
    QVERIFY(answersDone());
}

// Saving and reading the working file

void MainWindowTest::firstSaveCreatesTheActiveFileAndTheNextAsksAName()
{
    openWindow();
    click("btnSaveSetting");
    QCOMPARE(readFile(path("Zelk.cfg")), DesignFile);
    QCOMPARE(statusText(), QString("Working on setting: Zelk"));

    answers->expectInput("", false);
    click("btnSaveSetting");
    QCOMPARE(filesIn(folder->path()), QStringList({"Zelk.cfg"}));
    QCOMPARE(window->workingSettingsFile(), path("Zelk.cfg"));
    QVERIFY(answersDone());
}

void MainWindowTest::changedValuesAreSavedAndReadBack()
{
    openWindow();
    showTab("TabStyle");
    QTest::keyClick(upDown("Nullmove"), Qt::Key_Up);
    showTab("TabMaterial");
    upDown("WhiteKnight")->setValue(320);
    QTest::keyClick(upDown("BlackQueen"), Qt::Key_Down);
    showTab("TabGeneral");
    QTest::keyClick(checkBox("Ponder"), Qt::Key_Space);
    QTest::keyClick(upDown("Hash"), Qt::Key_Up);
    QTest::keyClick(upDown("Hash"), Qt::Key_Up);
    find<QLineEdit>("Logfile")->clear();
    QTest::keyClicks(find<QLineEdit>("Logfile"), "engine.txt");
    click("btnSaveSetting");

    QByteArray expected = DesignFile;
    expected.replace("Nullmove=2", "Nullmove=3")
        .replace("WhiteKnight=300", "WhiteKnight=320")
        .replace("BlackQueen=900", "BlackQueen=899")
        .replace("Ponder=true", "Ponder=false")
        .replace("Hash=32", "Hash=48")
        .replace("Logfile=Zelk.log", "Logfile=engine.txt");
    QCOMPARE(readFile(path("Zelk.cfg")), expected);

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

void MainWindowTest::emptyLogFileBoxIsSavedAsTheDefault()
{
    openWindow();
    showTab("TabGeneral");
    find<QLineEdit>("Logfile")->clear();
    click("btnSaveSetting");
    QCOMPARE(find<QLineEdit>("Logfile")->text(), QString("Zelk.log"));
    QCOMPARE(readFile(path("Zelk.cfg")), DesignFile);
    QVERIFY(answersDone());
}

void MainWindowTest::headerOnlyFileUnticksCheckBoxes()
{
    writeFile(path("Zelk.cfg"), "[Zelk]\r\n");
    openWindow();
    for (const char* key : {"Logging", "OwnBook", "Ponder"})
        QVERIFY2(!checkBox(key)->isChecked(), key);
    QCOMPARE(upDown("Nullmove")->value(), 2);
    QCOMPARE(upDown("Hash")->value(), 32);
    QCOMPARE(upDown("BlackBishop")->value(), 325);
    QCOMPARE(find<QLineEdit>("Logfile")->text(), QString("Zelk.log"));
    QCOMPARE(statusText(), QString("Working on setting: Zelk"));
    QVERIFY(answersDone());
}

void MainWindowTest::fileValuesShown_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("shown"); // a number, or 1 / 0 for a ticked / unticked box

    QTest::newRow("Logging=TRUE ticks") << QByteArray("Logging=TRUE") << "Logging" << 1;
    QTest::newRow("Logging=1 unticks") << QByteArray("Logging=1") << "Logging" << 0;
    QTest::newRow("ownbook=True ticks") << QByteArray("ownbook=True") << "OwnBook" << 1;
    QTest::newRow("key case ignored") << QByteArray("hash=64") << "Hash" << 64;
    QTest::newRow("above range clamped") << QByteArray("Hash=2000") << "Hash" << 1024;
    QTest::newRow("below range clamped") << QByteArray("BookDepth=1") << "BookDepth" << 2;
    QTest::newRow("not a number keeps design") << QByteArray("WhitePawn=lots") << "WhitePawn" << 100;
    QTest::newRow("blanks around") << QByteArray("BlackPawn = 90 ") << "BlackPawn" << 90;
}

void MainWindowTest::fileValuesShown()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, key);
    QFETCH(int, shown);
    writeFile(path("Zelk.cfg"), "[Zelk]\r\n" + line + "\r\n");
    openWindow();
    QByteArray name = key.toLatin1();
    if (auto* box = window->findChild<QCheckBox*>(key))
        QCOMPARE(box->isChecked(), shown == 1);
    else
        QCOMPARE(upDown(name.constData())->value(), shown);
    QVERIFY(answersDone());
}

// Named settings

void MainWindowTest::saveUnderANewName()
{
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
    QCOMPARE(readFile(path("fast.cfg")), expected.replace("Hash=32", "Hash=64"));
    QCOMPARE(readFile(path("Zelk.cfg")), DesignFile);
    QCOMPARE(window->workingSettingsFile(), path("fast.cfg"));
    QCOMPARE(statusText(), QString("Working on setting: fast"));

    QStringList listed;
    answers->expectLoadDialog(&listed, "", "btnClose");
    click("btnLoadSetting");
    QCOMPARE(listed, QStringList({"fast", "Zelk"}));
    QCOMPARE(window->workingSettingsFile(), path("fast.cfg"));
    QVERIFY(answersDone());
}

void MainWindowTest::cancelledOrEmptyNameChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accept");
    QTest::newRow("cancelled with a name typed") << "typed" << false;
    QTest::newRow("empty name") << "" << true;
}

void MainWindowTest::cancelledOrEmptyNameChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(bool, accept);
    writeFile(path("Zelk.cfg"), "[Zelk]\r\nHash=64\r\n");
    openWindow();
    upDown("Hash")->setValue(128);
    answers->expectInput(name, accept);
    click("btnSaveSetting");
    QCOMPARE(filesIn(folder->path()), QStringList({"Zelk.cfg"}));
    QCOMPARE(readFile(path("Zelk.cfg")), QByteArray("[Zelk]\r\nHash=64\r\n"));
    QCOMPARE(window->workingSettingsFile(), path("Zelk.cfg"));
    QVERIFY(answersDone());
}

void MainWindowTest::namesLeavingTheFolderAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent folder") << "../evil";
    QTest::newRow("subfolder") << "sub/evil";
    QTest::newRow("absolute") << "/tmp/evil";
    QTest::newRow("dots alone") << "..";
    QTest::newRow("backslash") << "a\\evil";
}

void MainWindowTest::namesLeavingTheFolderAreRefused()
{
    QFETCH(QString, name);
    // The program's folder sits in a folder of its own, to see nothing lands beside it.
    QTemporaryDir outer;
    folder = std::make_unique<QTemporaryDir>(outer.path() + "/program-XXXXXX");
    QVERIFY(QDir(folder->path()).mkdir("sub"));
    writeFile(path("Zelk.cfg"), DesignFile);
    openWindow();
    ShownMessage refused;
    answers->expectInput(name);
    answers->expectMessage(&refused);
    click("btnSaveSetting");
    QVERIFY2(refused.text.contains(name), qPrintable(refused.text));
    QCOMPARE(refused.icon, QMessageBox::Warning);
    QCOMPARE(filesIn(folder->path()), QStringList({"Zelk.cfg", "sub"}));
    QVERIFY(filesIn(folder->path() + "/sub").isEmpty());
    QCOMPARE(filesIn(outer.path()).size(), 1);
    QVERIFY(!QFile::exists("/tmp/evil.cfg"));
    QCOMPARE(window->workingSettingsFile(), path("Zelk.cfg"));
    QCOMPARE(statusText(), QString("Working on setting: Zelk"));
    QVERIFY(answersDone());
}

void MainWindowTest::loadNamedSettings()
{
    writeFile(path("Zelk.cfg"), DesignFile);
    writeFile(path("fast.cfg"), "[Zelk]\r\nHash=64\r\nNullmove=5\r\nPonder=true\r\nWhitePawnFields="
                                    + QByteArray("1,").repeated(119) + "9\r\n");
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
    QVERIFY(!checkBox("Logging")->isChecked());
    QCOMPARE(gridRow(0), QString("1 1 1 1 1 1 1 1"));

    answers->expectLoadDialog(&listed, "best.2", "btnLoad");
    click("btnLoadSetting");
    QCOMPARE(window->workingSettingsFile(), path("best.2.cfg"));
    QCOMPARE(statusText(), QString("Working on setting: best.2"));
    QCOMPARE(upDown("Hash")->value(), 512);
    QCOMPARE(gridRow(1), QString("10 15 24 32 32 24 15 10"));

    answers->expectLoadDialog(&listed, "Zelk", "btnLoad");
    click("btnLoadSetting");
    QCOMPARE(window->workingSettingsFile(), path("Zelk.cfg"));
    QCOMPARE(statusText(), QString("Working on setting: Zelk"));
    QCOMPARE(upDown("Hash")->value(), 32);
    QVERIFY(checkBox("Logging")->isChecked());

    // The active file is the working one: setting it changes nothing.
    click("btnSetSetting");
    QCOMPARE(readFile(path("Zelk.cfg")), DesignFile);
    QVERIFY(answersDone());
}

void MainWindowTest::closingTheLoadDialogChangesNothing()
{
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

void MainWindowTest::setSettingCopiesTheNamedFile()
{
    const QByteArray named = "; tuned by hand\r\n[Zelk]\r\nHash=64\r\nBlackPawnFields=1,2,3\r\n";
    writeFile(path("Zelk.cfg"), DesignFile + "WhitePawnFields=" + WhitePawnTable.toLatin1() + "\r\n");
    writeFile(path("fast.cfg"), named);
    openWindow();
    QStringList listed;
    answers->expectLoadDialog(&listed, "fast", "btnLoad");
    click("btnLoadSetting");
    click("btnSetSetting");
    QCOMPARE(readFile(path("Zelk.cfg")), named);
    QCOMPARE(readFile(path("fast.cfg")), named);
    QCOMPARE(window->workingSettingsFile(), path("fast.cfg"));
    QCOMPARE(statusText(), QString("Working on setting: fast"));
    QVERIFY(answersDone());
}

void MainWindowTest::failedCopyIsReported()
{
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
    QVERIFY2(failed.text.contains("fast.cfg") && failed.text.contains("Zelk.cfg"), qPrintable(failed.text));
    QVERIFY(QFileInfo(path("Zelk.cfg")).isDir());
    QVERIFY(answersDone());
}

// Piece-square tables

void MainWindowTest::storeTableAndReload()
{
    openWindow();
    showTab("TabPositional");
    click("btnSaveFV");
    QCOMPARE(readFile(path("Zelk.cfg")), "[Zelk]\r\nWhitePawnFields=" + WhitePawnTable.toLatin1() + "\r\n");

    find<QTableWidget>("FVGrid")->item(1, 0)->setText("-12");
    find<QTableWidget>("FVGrid")->item(7, 7)->setText("32767");
    click("btnSaveFV");
    QString expected = WhitePawnTable;
    QStringList parts = expected.split(',');
    parts[31] = "-12";
    parts[98] = "32767";
    QCOMPARE(readFile(path("Zelk.cfg")), "[Zelk]\r\nWhitePawnFields=" + parts.join(',').toLatin1() + "\r\n");

    // Saving the other values afterwards keeps the table line. The table made
    // the active file, so the save asks a name, and the name Zelk is that file.
    answers->expectInput("Zelk");
    click("btnSaveSetting");
    QByteArray saved = readFile(path("Zelk.cfg"));
    QVERIFY(saved.startsWith("[Zelk]\r\nWhitePawnFields=" + parts.join(',').toLatin1() + "\r\nNullmove=2\r\n"));

    window.reset();
    openWindow();
    QCOMPARE(gridRow(1), QString("-12 15 24 32 32 24 15 10"));
    QCOMPARE(cell(7, 7), QString("32767"));
    QCOMPARE(find<QTableWidget>("FullFVGrid")->item(3, 1)->text(), QString("-12"));
    QVERIFY(answersDone());
}

void MainWindowTest::storedTextKeepsLeadingZeros()
{
    openWindow();
    showTab("TabPositional");
    auto* box = find<QComboBox>("FVBox");
    box->setCurrentText("White Knight");
    find<QTableWidget>("FVGrid")->item(0, 0)->setText("007");
    click("btnSaveFV");
    QByteArray stored = readFile(path("Zelk.cfg"));
    QVERIFY2(stored.contains("\r\nWhiteKnightFields=0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,007,-3,1,"), stored);

    box->setCurrentText("White Pawn");
    QCOMPARE(gridRow(0), QString("0 0 0 0 0 0 0 0"));
    box->setCurrentText("White Knight");
    QCOMPARE(gridRow(0), QString("7 -3 1 3 3 1 -3 -7"));
    QVERIFY(answersDone());
}

void MainWindowTest::notAllowedCellValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("minus alone") << "-";
    QTest::newRow("minus after a digit") << "5-";
    QTest::newRow("letter") << "1a";
    QTest::newRow("blank") << " 4";
    QTest::newRow("beyond 16 bits") << "40000";
}

void MainWindowTest::notAllowedCellValues()
{
    QFETCH(QString, text);
    writeFile(path("Zelk.cfg"), DesignFile);
    openWindow();
    showTab("TabPositional");
    find<QTableWidget>("FVGrid")->item(0, 0)->setText("5");
    find<QTableWidget>("FVGrid")->item(6, 3)->setText(text);
    ShownMessage error;
    answers->expectMessage(&error);
    click("btnSaveFV");
    QCOMPARE(error.text, QString("There is a not allowed field value!"));
    QCOMPARE(error.icon, QMessageBox::Critical);
    QCOMPARE(readFile(path("Zelk.cfg")), DesignFile);
    QCOMPARE(cell(6, 3), text);
    QCOMPARE(find<QTableWidget>("FullFVGrid")->item(2, 1)->text(), QString("0"));
    QVERIFY(answersDone());
}

void MainWindowTest::typedCharactersAreFiltered()
{
    openWindow();
    showTab("TabPositional");
    auto* grid = find<QTableWidget>("FVGrid");
    grid->setFocus();
    grid->setCurrentCell(2, 2);

    ShownMessage error;
    answers->expectMessage(&error);
    QTest::keyClick(grid, 'x');
    QCOMPARE(error.text, QString("This is a not allowed field value!"));
    QCOMPARE(error.icon, QMessageBox::Critical);
    auto* editor = grid->findChild<QLineEdit*>("FVGridEditor");
    QVERIFY(editor);
    QVERIFY(!editor->text().contains('x'));

    editor->clear();
    ShownMessage plus;
    answers->expectMessage(&plus);
    QTest::keyClicks(editor, "-1+23");
    QCOMPARE(plus.text, QString("This is a not allowed field value!"));
    QCOMPARE(editor->text(), QString("-123"));
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(editor->text(), QString("-12"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(cell(2, 2), QString("-12"));

    click("btnSaveFV");
    QVERIFY(readFile(path("Zelk.cfg")).contains(",10,15,-12,32,"));
    QVERIFY(answersDone());
}

void MainWindowTest::damagedTableShowsItsDefaults()
{
    writeFile(path("Zelk.cfg"), DesignFile + "WhitePawnFields=1,2,x\r\n");
    ShownMessage atStart;
    answers->expectMessage(&atStart);
    openWindow();
    QTRY_VERIFY(answers->pending() == 0);
    const QString expected = "The table \"White Pawn\" (WhitePawnFields) in " + path("Zelk.cfg")
                             + " is damaged: 'x' is not a valid integer value.\n"
                               "The grid shows the table's default values; \"Set field values\" stores them.";
    QCOMPARE(atStart.text, expected);
    QCOMPARE(atStart.icon, QMessageBox::Critical);
    QCOMPARE(atStart.owner, window.get());
    QVERIFY(atStart.ownerShown);
    QCOMPARE(upDown("Hash")->value(), 32);
    QCOMPARE(gridRow(1), QString("10 15 24 32 32 24 15 10"));

    // The knight's table shown before never stands under the pawn's name.
    auto* box = find<QComboBox>("FVBox");
    box->setCurrentText("White Knight");
    QCOMPARE(gridRow(0), QString("-7 -3 1 3 3 1 -3 -7"));
    ShownMessage again;
    answers->expectMessage(&again);
    box->setCurrentText("White Pawn");
    QCOMPARE(again.text, expected);
    QCOMPARE(gridRow(1), QString("10 15 24 32 32 24 15 10"));
    QCOMPARE(gridRow(0), QString("0 0 0 0 0 0 0 0"));
    QVERIFY(answersDone());
}

void MainWindowTest::storingAfterADamagedTableWritesACompleteTable()
{
    writeFile(path("Zelk.cfg"), "[Zelk]\r\nWhitePawnFields=1,,3\r\n");
    ShownMessage atStart;
    answers->expectMessage(&atStart);
    openWindow();
    QTRY_VERIFY(answers->pending() == 0);
    QVERIFY2(atStart.text.contains("(WhitePawnFields)"), qPrintable(atStart.text));
    showTab("TabPositional");
    click("btnSaveFV");
    QCOMPARE(readFile(path("Zelk.cfg")), "[Zelk]\r\nWhitePawnFields=" + WhitePawnTable.toLatin1() + "\r\n");
    window.reset();
    openWindow();
    QCOMPARE(gridRow(1), QString("10 15 24 32 32 24 15 10"));
    QVERIFY(answersDone());
}

void MainWindowTest::blackTablesAreShownFromWhitesSide()
{
    openWindow();
    auto* box = find<QComboBox>("FVBox");
    box->setCurrentText("Black Pawn");
    QCOMPARE(gridRow(0), QString("0 0 0 0 0 0 0 0"));
    QCOMPARE(gridRow(6), QString("10 15 24 32 32 24 15 10"));
    QCOMPARE(gridRow(5), QString("10 15 24 32 32 24 15 10"));
    QCOMPARE(gridRow(3), QString("3 3 4 25 25 4 3 3"));
    QCOMPARE(gridRow(4), QString("6 11 16 27 27 18 11 6"));
    box->setCurrentText("Black King endgame");
    QCOMPARE(gridRow(0), QString("0 0 1 2 2 1 0 0"));
    QCOMPARE(gridRow(7), QString("0 0 0 0 0 0 0 0"));
    box->setCurrentText("White King middlegame");
    QCOMPARE(gridRow(7), QString("3 3 14 -14 -8 -14 16 5"));
    QVERIFY(answersDone());
}

void MainWindowTest::savingUnderANewNameStartsWithoutTables()
{
    writeFile(path("Zelk.cfg"), DesignFile);
    openWindow();
    showTab("TabPositional");
    find<QTableWidget>("FVGrid")->item(0, 0)->setText("99");
    click("btnSaveFV");
    answers->expectInput("fresh");
    click("btnSaveSetting");
    QVERIFY(!readFile(path("fresh.cfg")).contains("Fields"));
    // The grid shows the stored table until the next reload finds none.
    QCOMPARE(cell(0, 0), QString("99"));
    QStringList listed;
    answers->expectLoadDialog(&listed, "fresh", "btnLoad");
    click("btnLoadSetting");
    QCOMPARE(cell(0, 0), QString("0"));
    QVERIFY(answersDone());
}

// The log file

void MainWindowTest::viewLog()
{
    writeFile(path("Zelk.log"), "log\r\n");
    QVERIFY(QDir(folder->path()).mkdir("logs"));
    writeFile(path("logs/engine.log"), "log\r\n");
    openWindow();
    showTab("TabGeneral");
    click("btnViewLog");
    QCOMPARE(openedUrls, QList<QUrl>({QUrl::fromLocalFile(path("Zelk.log"))}));

    find<QLineEdit>("Logfile")->setText("logs/engine.log");
    click("btnViewLog");
    QCOMPARE(openedUrls.size(), 2);
    QCOMPARE(openedUrls[1], QUrl::fromLocalFile(path("logs/engine.log")));
    QVERIFY(answersDone());
}

void MainWindowTest::deleteLog()
{
    writeFile(path("Zelk.log"), "log\r\n");
    openWindow();
    showTab("TabGeneral");
    ShownMessage asked;
    answers->expectMessage(&asked, QMessageBox::No);
    click("btnDelLog");
    QCOMPARE(asked.text, "Delete log file?\r\n<" + path("Zelk.log") + ">");
    QCOMPARE(asked.icon, QMessageBox::Question);
    QVERIFY(QFile::exists(path("Zelk.log")));

    answers->expectMessage(&asked, QMessageBox::Yes);
    click("btnDelLog");
    QVERIFY(!QFile::exists(path("Zelk.log")));
    QVERIFY(answersDone());
}

void MainWindowTest::missingLogIsReportedByBothButtons()
{
    QVERIFY(QDir(folder->path()).mkdir("Zelk.log")); // a folder is no log file
    openWindow();
    showTab("TabGeneral");
    for (const char* button : {"btnViewLog", "btnDelLog"}) {
        ShownMessage missing;
        answers->expectMessage(&missing);
        click(button);
        QCOMPARE(missing.text, "Log file not found.\r\n<" + path("Zelk.log") + ">");
        QCOMPARE(missing.icon, QMessageBox::Information);
    }
    QVERIFY(openedUrls.isEmpty());
    QVERIFY(QFileInfo(path("Zelk.log")).isDir());
    QVERIFY(answersDone());
}

void MainWindowTest::logPathIsTheBoxTextAfterTheFolder()
{
    openWindow();
    showTab("TabGeneral");
    const QList<QPair<QString, QString>> cases = {
        {"", folder->path() + "/"},
        {" spaced.log", folder->path() + "/ spaced.log"},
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

// The Info tab and the end

void MainWindowTest::webLabelOpensTheWebPage()
{
    openWindow();
    showTab("TabInfo");
    auto* label = find<QLabel>("lblZelkWeb");
    QCOMPARE(label->text(), QString("Visit the Zelk website"));
    QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(openedUrls.size(), 1);
    QCOMPARE(openedUrls[0].scheme(), QString("https"));
    QVERIFY(answersDone());
}

void MainWindowTest::infoTabIsCentred()
{
    openWindow();
    showTab("TabInfo");
    QWidget* tab = find<QWidget>("TabInfo");
    QCOMPARE(find<QLabel>("lblAbout")->text(), QString("Zelk Config is the free configuration tool for"));
    QCOMPARE(find<QLabel>("lblVersion")->font().pixelSize(), 13);
    QVERIFY(find<QLabel>("lblVersion")->font().bold());
    QCOMPARE(find<QLabel>("lblCooperation")->width(), 296);
    QCOMPARE(find<QLabel>("ZelkImage")->size(), QSize(100, 50));
    int previousBottom = -1;
    for (const char* name : {"lblVersion", "lblCooperation", "lblAbout", "ZelkImage", "lblZelkWeb"}) {
        QWidget* control = find<QWidget>(name);
        QVERIFY2(control->isVisible(), name);
        int left = tab->width() / 2 - control->width() / 2;
        QVERIFY2(qAbs(control->x() - left) <= 1, name);
        QVERIFY2(control->y() > previousBottom, name);
        previousBottom = control->geometry().bottom();
    }
    QVERIFY(answersDone());
}

void MainWindowTest::closeButtonEndsWithoutSaving()
{
    openWindow();
    upDown("Nullmove")->setValue(7);
    click("btnClose");
    QVERIFY(!window->isVisible());
    QVERIFY(filesIn(folder->path()).isEmpty());
    QVERIFY(answersDone());
}

void MainWindowTest::unwritableFileShowsAnError()
{
    writeFile(path("Zelk.cfg"), DesignFile);
    QVERIFY(QDir(folder->path()).mkdir("taken.cfg"));
    openWindow();
    ShownMessage failed;
    answers->expectInput("taken");
    answers->expectMessage(&failed);
    click("btnSaveSetting");
    QCOMPARE(failed.icon, QMessageBox::Critical);
    QVERIFY2(failed.text.contains(path("taken.cfg")), qPrintable(failed.text));
    QCOMPARE(statusText(), QString("Working on setting: taken"));
    QCOMPARE(readFile(path("Zelk.cfg")), DesignFile);
    QVERIFY(answersDone());
}

void MainWindowTest::unreadableFileGivesOneMessageOverTheWindow()
{
    QVERIFY(QDir(folder->path()).mkdir("Zelk.cfg"));
    ShownMessage failed;
    answers->expectMessage(&failed);
    openWindow();
    QTRY_VERIFY(answers->pending() == 0);
    QCOMPARE(failed.text, "Unable to read " + path("Zelk.cfg") + ": " + QString::fromLocal8Bit(strerror(EISDIR)));
    QCOMPARE(failed.icon, QMessageBox::Critical);
    QCOMPARE(failed.owner, window.get());
    QVERIFY(failed.ownerShown);
    // The grid shows the first table's defaults, and no second box follows.
    QCOMPARE(gridRow(1), QString("10 15 24 32 32 24 15 10"));
    QTest::qWait(100);
    QVERIFY(answersDone());
}

void MainWindowTest::failedSaveLeavesTheOldFile()
{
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
        FileSizeLimit limit(old.size());
        click("btnSaveSetting");
    }
    QCOMPARE(failed.text, "Unable to write to " + path("Zelk.cfg") + ": " + QString::fromLocal8Bit(strerror(EFBIG)));
    QCOMPARE(readFile(path("Zelk.cfg")), old);
    QCOMPARE(filesIn(folder->path()), QStringList({"Zelk.cfg"}));
    QVERIFY(answersDone());
}

void MainWindowTest::byteOrderMarkIsRead()
{
    writeFile(path("Zelk.cfg"), "\xEF\xBB\xBF[Zelk]\r\nHash=64\r\nLogging=false\r\n");
    openWindow();
    QCOMPARE(upDown("Hash")->value(), 64);
    QVERIFY(!checkBox("Logging")->isChecked());
    answers->expectInput("Zelk");
    click("btnSaveSetting");
    QByteArray saved = readFile(path("Zelk.cfg"));
    QVERIFY2(saved.startsWith("\xEF\xBB\xBF[Zelk]\r\nHash=64\r\nLogging=false\r\nNullmove=2\r\n"), saved.constData());
    QCOMPARE(saved.count("[Zelk]"), 1);
    QVERIFY(answersDone());
}

void MainWindowTest::bytesThatAreNotUtf8RoundTrip()
{
    // A log name saved by an 8-bit editor.
    writeFile(path("Zelk.cfg"), "; caf\xE9\r\n[Zelk]\r\nLogfile=caf\xE9.log\r\n");
    openWindow();
    QCOMPARE(find<QLineEdit>("Logfile")->text(), QString::fromUtf8("caf\xC3\xA9.log"));
    answers->expectInput("Zelk");
    click("btnSaveSetting");
    QByteArray saved = readFile(path("Zelk.cfg"));
    QVERIFY2(saved.startsWith("; caf\xE9\r\n[Zelk]\r\nLogfile=caf\xE9.log\r\nNullmove=2\r\n"), saved.constData());
    QVERIFY(!saved.contains("\xEF\xBF\xBD"));

    // A name the user types goes out as UTF-8.
    find<QLineEdit>("Logfile")->setText(QString::fromUtf8("th\xC3\xA9.log"));
    answers->expectInput("Zelk");
    click("btnSaveSetting");
    QVERIFY(readFile(path("Zelk.cfg")).contains("\r\nLogfile=th\xC3\xA9.log\r\n"));
    QVERIFY(answersDone());
}

void MainWindowTest::cellsShowEveryValueUnclipped()
{
    openWindow();
    showTab("TabPositional");
    auto* grid = find<QTableWidget>("FVGrid");
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    for (const QString& value : {QString("-32768"), QString("32767"), QString("-10000")}) {
        grid->item(3, 4)->setText(value);
        const QModelIndex index = grid->model()->index(3, 4);
        const QRect cell = grid->visualRect(index);
        // The item view lays the text out in fractions of a pixel and elides
        // it when it is wider than the cell less its margins.
        const QFontMetricsF metrics(grid->font());
        const int room = cell.width() - 2 * margin;
        QVERIFY2(metrics.horizontalAdvance(value) <= room,
                 qPrintable(value + ": " + QString::number(metrics.horizontalAdvance(value)) + " > "
                            + QString::number(room)));
        QCOMPARE(metrics.elidedText(value, Qt::ElideRight, room), value);
        QVERIFY(grid->fontMetrics().height() <= cell.height() + 2);
    }
    // Every column is wide enough, and the grid fits its tab.
    for (int column = 0; column < 8; ++column)
        QCOMPARE(grid->columnWidth(column), grid->columnWidth(0));
    QWidget* tab = find<QWidget>("TabPositional");
    QVERIFY2(tab->rect().contains(QRect(grid->mapTo(tab, QPoint(0, 0)), grid->size())),
             qPrintable(QString("grid %1 wide in a tab %2 wide").arg(grid->width()).arg(tab->width())));

    click("btnSaveFV");
    window.reset();
    openWindow();
    QCOMPARE(cell(3, 4), QString("-10000"));
    QVERIFY(answersDone());
}

void MainWindowTest::statusBarNamesTheFolderAndElidesLongTexts()
{
    openWindow();
    auto* folderPanel = dynamic_cast<ElidedLabel*>(find<QLabel>("FolderPanel"));
    QVERIFY(folderPanel);
    QCOMPARE(folderPanel->text(), QDir::toNativeSeparators(folder->path()));
    QCOMPARE(folderPanel->toolTip(), folderPanel->text());

    writeFile(path("Zelk.cfg"), DesignFile);
    const QString longName = "a-setting-with-a-name-far-too-long-for-the-status-bar-of-this-window";
    answers->expectInput(longName);
    click("btnSaveSetting");
    auto* status = dynamic_cast<ElidedLabel*>(find<QLabel>("StatusPanel"));
    QVERIFY(status);
    QCOMPARE(status->text(), "Working on setting: " + longName);
    const QString shown = status->shownText();
    QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
    QVERIFY(shown.startsWith("Working on"));
    QVERIFY(status->fontMetrics().horizontalAdvance(shown) <= status->contentsRect().width());
    QCOMPARE(window->size(), QSize(398, 436));
    QVERIFY(answersDone());
}

// The engine and the tool meet only in the settings file: what the window showed
// when it saved is what the engine reads at its next start in that folder.
void MainWindowTest::engineReadsWhatTheToolSaved()
{
    // A table stored first puts a WhitePawnFields line into the file, which the
    // engine must skip without taking it for the WhitePawn value.
    openWindow();
    showTab("TabPositional");
    click("btnSaveFV");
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
    answers->expectInput("Zelk", true);
    click("btnSaveSetting");
    QVERIFY(answersDone());
    QVERIFY(readFile(path("Zelk.cfg")).contains("WhitePawnFields="));

    QProcess engine;
    engine.setWorkingDirectory(folder->path());
    engine.start(ZELK_PROGRAM, {});
    QVERIFY(engine.waitForStarted());
    engine.write("values\nquit\n");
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
    QVERIFY(!QDir(folder->path()).entryList().join('|').contains('\r'));
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
