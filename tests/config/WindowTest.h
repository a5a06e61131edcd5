// What the tests of the main window share: a program folder of the test's
// own, the real main window opened on it as a user sees it, the answers to the
// boxes it opens, and ways to find and work its controls by their names. The
// tests themselves are split by the tab they work on.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

#include "ModalAnswers.h"
#include "ZelkConfigUnit.h"

// A settings file holding every value of the window at its design value, in
// the order a first save writes them.
inline const QByteArray DesignFile =
    "[Zelk]\r\nNullmove=2\r\nWhitePawn=100\r\nWhiteKnight=300\r\nWhiteRook=500\r\nWhiteBishop=325\r\n"
    "WhiteQueen=900\r\nBlackQueen=900\r\nBlackRook=500\r\nBlackBishop=325\r\nBlackKnight=300\r\n"
    "BlackPawn=100\r\nLogging=true\r\nLogfile=Zelk.log\r\nOwnBook=true\r\nBookDepth=12\r\nHash=32\r\n"
    "Ponder=true\r\nClassic=true\r\n";

inline const QString WhitePawnTable =
    "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
    "0,0,0,0,0,0,0,0,0,0,0,10,15,24,32,32,24,15,10,0,"
    "0,10,15,24,32,32,24,15,10,0,0,6,11,16,27,27,18,11,6,0,"
    "0,3,3,4,25,25,4,3,3,0,0,3,3,4,12,12,4,3,3,0,"
    "0,3,3,4,0,0,4,3,3,0,0,0,0,0,0,0,0,0,0,0,"
    "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll();
}

inline void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

inline QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

class WindowTest : public QObject {
    Q_OBJECT

public slots:
    // Stands in for the desktop's opener, so no editor or browser starts.
    void openUrl(const QUrl& url) { openedUrls << url; }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

protected:
    // Opens the main window on the test's folder, shown as a user sees it.
    void openWindow();
    template <class T>
    T* find(const char* name) {
        T* found = window->findChild<T*>(name);
        if (!found) qWarning("no control named %s", name);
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
