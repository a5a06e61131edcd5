/*
 * Gives each test function a new temporary folder, new box answers and an empty list of opened
 * URLs. Qt Test runs init before and cleanup after each one. A test must call openWindow before
 * the control helpers, because they search the window it creates.
 */
#include "WindowTest.h"

void WindowTest::initTestCase() {
    QDesktopServices::setUrlHandler("file", this, "openUrl");
    QDesktopServices::setUrlHandler("https", this, "openUrl");
}

// The handlers point at this object, so they must not outlive it.
void WindowTest::cleanupTestCase() {
    QDesktopServices::unsetUrlHandler("file");
    QDesktopServices::unsetUrlHandler("https");
}

void WindowTest::init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    answers = std::make_unique<ModalAnswers>();
    openedUrls.clear();
}

void WindowTest::cleanup() {
    // The window goes before the folder it was opened on, which is deleted with its contents.
    window.reset();
    answers.reset();
    folder.reset();
}

void WindowTest::openWindow() {
    window = std::make_unique<TfrmMain>(folder->path());
    // The log opens through the session's opener, which the test stands in for.
    window->session().openDocument = [this](const std::filesystem::path& file) {
        openedUrls << QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(file.string())));
        return true;
    };
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void WindowTest::click(const char* button) {
    QPushButton* pressed = find<QPushButton>(button);
    // A failed QVERIFY returns from this helper only; the calling test runs on.
    QVERIFY(pressed);
    QVERIFY2(pressed->isVisible(), button);
    QTest::mouseClick(pressed, Qt::LeftButton);
}

void WindowTest::showTab(const char* name) {
    auto* tabs = find<QTabWidget>("PageControl");
    tabs->setCurrentWidget(find<QWidget>(name));
    QVERIFY(find<QWidget>(name)->isVisible());
}

QString WindowTest::cell(int row, int column) {
    QTableWidgetItem* item = find<QTableWidget>("FVGrid")->item(row, column);
    return item ? item->text() : QString("<none>");
}

QString WindowTest::gridRow(int row) {
    QStringList texts;
    for (int column = 0; column < 8; ++column) texts << cell(row, column);
    return texts.join(' ');
}

// True when no unexpected box opened and no expected one is still pending; otherwise the leftovers
// are logged.
bool WindowTest::answersDone() {
    if (!answers->unexpected().isEmpty()) qWarning() << answers->unexpected();
    if (answers->pending() != 0) qWarning("%d expected boxes never opened", answers->pending());
    return answers->unexpected().isEmpty() && answers->pending() == 0;
}
