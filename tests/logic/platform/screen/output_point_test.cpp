/*
 * Checks devicePointOf against a table of layouts. In the expected values an output's device
 * origin is its logical origin times the desktop ratio, and the distance from there is scaled by
 * the output's own scale. Fractions are rounded down.
 */
#include "platform/screen/OutputPoint.h"

#include <QtTest>

using platform::OutputArea;

// Where a logical point of the pointer falls among the desktop's device pixels, with outputs of
// different scales side by side.
class OutputPointTest : public QObject
{
    Q_OBJECT

private slots:
    void countsOnTheOutputUnderThePoint_data();
    void countsOnTheOutputUnderThePoint();
};

void OutputPointTest::countsOnTheOutputUnderThePoint_data()
{
    // A 1280 x 800 output at scale 2 (640 x 400 logical), and right of it 1024 x 800 at scale 1.
    const QList<OutputArea> mixed { { QRect(0, 0, 640, 400), 2 }, { QRect(640, 0, 1024, 800), 1 } };
    const QList<OutputArea> plain { { QRect(0, 0, 1280, 1024), 1 },
        { QRect(1280, 0, 1920, 1080), 1 } };
    QTest::addColumn<QList<OutputArea>>("outputs");
    QTest::addColumn<double>("desktopRatio");
    QTest::addColumn<QPointF>("logical");
    QTest::addColumn<QPoint>("device");

    QTest::newRow("scale 2, its first pixel") << mixed << 2.0 << QPointF(0, 0) << QPoint(0, 0);
    QTest::newRow("scale 2, half a logical pixel in")
        << mixed << 2.0 << QPointF(10.5, 20.5) << QPoint(21, 41);
    QTest::newRow("scale 2, its last pixel")
        << mixed << 2.0 << QPointF(639.5, 399.5) << QPoint(1279, 799);
    QTest::newRow("scale 1 beside it, its first pixel")
        << mixed << 2.0 << QPointF(640, 0) << QPoint(1280, 0);
    // The output starts at 640 * 2 = 1280 and the point is 70 logical pixels in at scale 1, hence
    // 1350. Doubling the whole point would give 1420.
    QTest::newRow("scale 1 beside it, counted in its own pixels")
        << mixed << 2.0 << QPointF(710, 400) << QPoint(1350, 400);
    // The outputs end at 1664, yet the last one's scale goes on: 1280 + (1700 - 640) = 2340.
    QTest::newRow("held beyond the right edge: the nearest output")
        << mixed << 2.0 << QPointF(1700, 100) << QPoint(2340, 100);
    QTest::newRow("held above the scale 2 output")
        << mixed << 2.0 << QPointF(100, -5) << QPoint(200, -10);
    QTest::newRow("scale 1 everywhere: the logical point itself")
        << plain << 1.0 << QPointF(1300.7, 12.2) << QPoint(1300, 12);
    // -3.5 gives -4 and 7.9 gives 7, which tells rounding down from both truncation and rounding
    // to nearest.
    QTest::newRow("no outputs known")
        << QList<OutputArea>() << 1.0 << QPointF(-3.5, 7.9) << QPoint(-4, 7);
}

void OutputPointTest::countsOnTheOutputUnderThePoint()
{
    QFETCH(QList<OutputArea>, outputs);
    QFETCH(double, desktopRatio);
    QFETCH(QPointF, logical);
    QFETCH(QPoint, device);
    QCOMPARE(platform::devicePointOf(logical, outputs, desktopRatio), device);
}

// The conversion is plain arithmetic on its arguments, so no application object is needed.
QTEST_APPLESS_MAIN(OutputPointTest)
#include "output_point_test.moc"
