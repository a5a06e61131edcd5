// The Info tab: its texts in the middle of the tab and the web page label.
#include "WindowTest.h"

class InfoTabTest : public WindowTest {
    Q_OBJECT

private slots:
    void webLabelOpensTheWebPage();
    void infoTabIsCentred();
};

// The click is caught in openedUrls, and only its scheme is compared, so the page may move without
// breaking the test.
void InfoTabTest::webLabelOpensTheWebPage() {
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

void InfoTabTest::infoTabIsCentred() {
    openWindow();
    showTab("TabInfo");
    QWidget* tab = find<QWidget>("TabInfo");
    QCOMPARE(find<QLabel>("lblAbout")->text(), QString("Zelk Config is the free configuration tool for"));
    QCOMPARE(find<QLabel>("lblVersion")->font().pixelSize(), 13);
    QVERIFY(find<QLabel>("lblVersion")->font().bold());
    QCOMPARE(find<QLabel>("lblCooperation")->width(), 296);
    QCOMPARE(find<QLabel>("ZelkImage")->size(), QSize(100, 50));
    // Starting at -1 lets the first control sit at y = 0. Since bottom() is the last row inside a
    // control, the next one may touch it but not overlap.
    int previousBottom = -1;
    for (const char* name : {"lblVersion", "lblCooperation", "lblAbout", "ZelkImage", "lblZelkWeb"}) {
        QWidget* control = find<QWidget>(name);
        QVERIFY2(control->isVisible(), name);
        // Both halves are rounded down, so a correct layout may differ by one pixel: a tab of 384
        // and a control of 101 give 192 - 50 = 142, while (384 - 101) / 2 gives 141.
        int left = tab->width() / 2 - control->width() / 2;
        QVERIFY2(qAbs(control->x() - left) <= 1, name);
        QVERIFY2(control->y() > previousBottom, name);
        previousBottom = control->geometry().bottom();
    }
    QVERIFY(answersDone());
}

QTEST_MAIN(InfoTabTest)
#include "InfoTabTest.moc"
