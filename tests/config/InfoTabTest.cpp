// The Info tab: its texts in the middle of the tab, and no link to a web page
// the engine does not have.
#include "WindowTest.h"

class InfoTabTest : public WindowTest {
    Q_OBJECT

private slots:
    void noWebPageIsOffered();
    void infoTabIsCentred();
};

void InfoTabTest::noWebPageIsOffered() {
    openWindow();
    showTab("TabInfo");
    // The label still exists, since find() is dereferenced, but it must be hidden. Showing the tab
    // first matters: on a tab in the background it would be invisible anyway.
    QVERIFY(!find<QLabel>("lblZelkWeb")->isVisible());
    QVERIFY(openedUrls.isEmpty());
    QVERIFY(answersDone());
}

void InfoTabTest::infoTabIsCentred() {
    openWindow();
    showTab("TabInfo");
    QWidget* tab = find<QWidget>("TabInfo");
    QCOMPARE(find<QLabel>("lblAbout")->text(), QString("Zelk Config is the free configuration tool for"));
    QCOMPARE(find<QLabel>("lblVersion")->font().pixelSize(), 13);
    QVERIFY(find<QLabel>("lblVersion")->font().bold());
    QCOMPARE(find<QLabel>("lblCooperation")->width(), 296);
    QCOMPARE(find<QLabel>("ZelkImage")->size(), QSize(100, 50));
    // Starting at -1 lets the first control sit at 0; the list then gives the order from top to
    // bottom without overlap.
    int previousBottom = -1;
    for (const char* name : {"lblVersion", "lblCooperation", "lblAbout", "ZelkImage"}) {
        QWidget* control = find<QWidget>(name);
        QVERIFY2(control->isVisible(), name);
        // Both halves round down, so one pixel is allowed: 401 and 296 wide give 200 - 148 = 52,
        // while the true middle is 52.5.
        int left = tab->width() / 2 - control->width() / 2;
        QVERIFY2(qAbs(control->x() - left) <= 1, name);
        QVERIFY2(control->y() > previousBottom, name);
        previousBottom = control->geometry().bottom();
    }
    QVERIFY(answersDone());
}

QTEST_MAIN(InfoTabTest)
#include "InfoTabTest.moc"
