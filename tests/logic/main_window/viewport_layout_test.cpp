#include "main_window/ViewportLayout.h"

#include <QTest>

using main_window::ViewportLayout;

// The frame at the main window's working size, 2655 x 4100 twips: a client area of 2535 x 3695
// leaves kadO 2385 x 2480. The bars have their design thickness.
class ViewportLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void arrange_data();
    void arrange();
};

void ViewportLayoutTest::arrange_data()
{
    QTest::addColumn<double>("picWidth");
    QTest::addColumn<double>("picHeight");
    QTest::addColumn<double>("kadIWidth");
    QTest::addColumn<double>("kadIHeight");
    QTest::addColumn<bool>("hVisible");
    QTest::addColumn<int>("hMax");
    QTest::addColumn<double>("hWidth");
    QTest::addColumn<bool>("vVisible");
    QTest::addColumn<int>("vMax");
    QTest::addColumn<double>("vHeight");

    // Max stays at the design 32767 where a bar is not needed.
    QTest::newRow("fits") << 495.0 << 495.0 << 2265.0 << 2360.0 << false << 32767 << 2265.0 << false
                          << 32767 << 2360.0;
    QTest::newRow("exactly as wide") << 2265.0 << 495.0 << 2265.0 << 2360.0 << false << 32767
                                     << 2265.0 << false << 32767 << 2360.0;
    QTest::newRow("exactly as tall") << 495.0 << 2360.0 << 2265.0 << 2360.0 << false << 32767
                                     << 2265.0 << false << 32767 << 2360.0;
    QTest::newRow("one pixel wider")
        << 2280.0 << 495.0 << 2265.0 << 2105.0 << true << 60 << 2265.0 << false << 32767 << 2105.0;
    QTest::newRow("taller") << 495.0 << 3000.0 << 1980.0 << 2360.0 << false << 32767 << 1980.0
                            << true << 685 << 2360.0;
    // The vertical bar narrows the viewport below the picture's width: both bars, and both
    // maxima computed again from the final viewport.
    QTest::newRow("taller then too wide")
        << 2100.0 << 3000.0 << 1980.0 << 2105.0 << true << 165 << 1980.0 << true << 940 << 2105.0;
    QTest::newRow("wider and taller")
        << 3000.0 << 3000.0 << 1980.0 << 2105.0 << true << 1065 << 1980.0 << true << 940 << 2105.0;
    // A half twip rounds to the even neighbour: 60.5 -> 60, 61.5 -> 62.
    QTest::newRow("max half to even down")
        << 2280.5 << 495.0 << 2265.0 << 2105.0 << true << 60 << 2265.0 << false << 32767 << 2105.0;
    QTest::newRow("max half to even up")
        << 2281.5 << 495.0 << 2265.0 << 2105.0 << true << 62 << 2265.0 << false << 32767 << 2105.0;
    // A range beyond 16 bits neither overflows nor is clamped.
    QTest::newRow("beyond 16 bits") << 100000.0 << 200000.0 << 1980.0 << 2105.0 << true << 98065
                                    << 1980.0 << true << 197940 << 2105.0;
}

void ViewportLayoutTest::arrange()
{
    QFETCH(double, picWidth);
    QFETCH(double, picHeight);
    ViewportLayout layout;
    layout.kadOWidth = 2385;
    layout.kadOHeight = 2480;
    layout.picSWidth = picWidth;
    layout.picSHeight = picHeight;
    layout.hScrollHeight = 255;
    layout.vScrollWidth = 285;
    layout.hScrollMax = 32767;
    layout.vScrollMax = 32767;
    layout.arrange();

    QTEST(layout.kadIWidth, "kadIWidth");
    QTEST(layout.kadIHeight, "kadIHeight");
    QTEST(layout.hScrollVisible, "hVisible");
    QTEST(layout.hScrollMax, "hMax");
    QTEST(layout.hScrollWidth, "hWidth");
    QTEST(layout.vScrollVisible, "vVisible");
    QTEST(layout.vScrollMax, "vMax");
    QTEST(layout.vScrollHeight, "vHeight");
    // The bars are placed from the viewport's full size, whatever narrowed it afterwards.
    QCOMPARE(layout.vScrollLeft, 2385.0 - 120 - 285 + 45);
    QCOMPARE(layout.hScrollTop, 2480.0 - 120 - 255 + 45);
}

QTEST_APPLESS_MAIN(ViewportLayoutTest)
#include "viewport_layout_test.moc"
