/*
 * Checks where a loupe is put beside a point so that it neither covers the point nor leaves the
 * output the point is on. The first test compares single positions with worked-out results,
 * including flips to the other side and the cases where no side has room. The second walks along
 * the edges of two outputs and checks the rules themselves instead of exact positions. Both go
 * through LoupePlacement::of(), which gets the point, the loupe's size and the list of outputs.
 */
#include "overlay/LoupePlacement.h"

#include <QTest>

#include <limits>

using overlay::LoupePlacement;

using Outputs = QList<QRect>;

namespace {

// A loupe of this size, on a 1920 x 1080 output, and a second one of 1280 x 1024 to its right.
const QSize loupe(121, 150);
const QRect first(0, 0, 1920, 1080);
const QRect second(1920, 0, 1280, 1024);
// Some rows use this constant, but others hold plain numbers such as 516 = 500 + 16, so a new gap
// means new numbers there.
constexpr int gap = LoupePlacement::gap;

} // namespace

class LoupePlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void place_data();
    void place();
    void neverOverThePointAndWhollyOnTheOutput_data();
    void neverOverThePointAndWhollyOnTheOutput();
};

void LoupePlacementTest::place_data()
{
    QTest::addColumn<Outputs>("outputs");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QPoint>("expected");
    const Outputs one { first };
    const Outputs two { first, second };
    QTest::newRow("middle: below and right") << one << QPoint(500, 400) << QPoint(516, 416);
    QTest::newRow("top-left corner") << one << QPoint(0, 0) << QPoint(gap, gap);
    // 1919 + 16 leaves no room for 121 columns, so the loupe goes left: it covers 1783 to 1903,
    // and 1903 is 16 before the point.
    QTest::newRow("right edge: flips left")
        << one << QPoint(1919, 400) << QPoint(1919 - gap - 121 + 1, 416);
    QTest::newRow("bottom edge: flips up")
        << one << QPoint(500, 1079) << QPoint(516, 1079 - gap - 150 + 1);
    QTest::newRow("bottom-right corner: flips both")
        << one << QPoint(1919, 1079) << QPoint(1919 - gap - 120, 1079 - gap - 149);
    QTest::newRow("top-right corner") << one << QPoint(1919, 0) << QPoint(1919 - gap - 120, gap);
    QTest::newRow("bottom-left corner") << one << QPoint(0, 1079) << QPoint(gap, 1079 - gap - 149);
    // Just where the loupe still fits below and right, and one pixel further.
    QTest::newRow("last point with room on the right")
        << one << QPoint(1920 - gap - 121, 10) << QPoint(1920 - 121, 26);
    // At x = 1783 the loupe covers 1799 to 1919 and just fits. At 1784 it would need column 1920,
    // so it flips to 1648.
    QTest::newRow("first point without it")
        << one << QPoint(1920 - gap - 120, 10) << QPoint(1920 - gap - 120 - gap - 120, 26);
    // Near the edge between two outputs the loupe stays on the point's own output.
    QTest::newRow("first output's right edge, another output beyond")
        << two << QPoint(1910, 300) << QPoint(1910 - gap - 120, 316);
    QTest::newRow("second output's left edge") << two << QPoint(1925, 300) << QPoint(1941, 316);
    QTest::newRow("second output's bottom, lower than the first's")
        << two << QPoint(2500, 1020) << QPoint(2516, 1020 - gap - 149);
    // Flipped up, the loupe would start at 1050 - 16 - 149 = 885 and end at 1034, below the last
    // row 1023, so it is pushed up to 874.
    QTest::newRow("below the second output, where no output is: on its bottom")
        << two << QPoint(2500, 1050) << QPoint(2516, 1024 - 150);
    // Adding the gap to the largest int or subtracting from the smallest must not wrap round.
    QTest::newRow("corner far off the screen: nearest output, wholly on it")
        << one << QPoint(std::numeric_limits<int>::max(), std::numeric_limits<int>::min())
        << QPoint(1920 - 121, 0);
    // To the right it would end at 236, to the left it would start at -36. Staying on the output
    // wins over keeping clear of the point, which the loupe covers here.
    QTest::newRow("output too small for either side: kept on it")
        << Outputs { QRect(0, 0, 200, 180) } << QPoint(100, 90) << QPoint(200 - 121, 180 - 150);
    // Without an output there is nothing to flip at or to hold to, so only the gap is added.
    QTest::newRow("no outputs") << Outputs() << QPoint(10, 20) << QPoint(26, 36);
}

void LoupePlacementTest::place()
{
    QFETCH(Outputs, outputs);
    QFETCH(QPoint, point);
    QTEST(LoupePlacement::of(point, loupe, outputs), "expected");
}

void LoupePlacementTest::neverOverThePointAndWhollyOnTheOutput_data()
{
    QTest::addColumn<QPoint>("point");
    // Every tenth pixel of both outputs' edges and a band inside them.
    for (const QRect &output : { first, second }) {
        for (int x = output.left(); x <= output.right(); x += 10) {
            for (int y : { output.top(), output.top() + 5, output.bottom() - 5, output.bottom() })
                QTest::addRow("(%d, %d)", x, y) << QPoint(x, y);
        }
        // The steps of ten in x stop at 1910 on the first output; this loop adds its last column,
        // 1919.
        for (int y = output.top(); y <= output.bottom(); y += 10) {
            for (int x : { output.left(), output.left() + 5, output.right() - 5, output.right() })
                QTest::addRow("(%d, %d)", x, y) << QPoint(x, y);
        }
    }
}

void LoupePlacementTest::neverOverThePointAndWhollyOnTheOutput()
{
    QFETCH(QPoint, point);
    const Outputs outputs { first, second };
    const QRect placed(LoupePlacement::of(point, loupe, outputs), loupe);
    // The two outputs share no pixel and every row's point lies on one of them, so not being on
    // the first means the second.
    const QRect output = first.contains(point) ? first : second;
    QVERIFY2(output.contains(placed),
        qPrintable(QStringLiteral("%1,%2").arg(placed.x()).arg(placed.y())));
    QVERIFY(!placed.contains(point));
    // And never nearer than the gap on both axes at once.
    const bool clearX = placed.left() - point.x() >= gap || point.x() - placed.right() >= gap;
    const bool clearY = placed.top() - point.y() >= gap || point.y() - placed.bottom() >= gap;
    // Both axes must be clear, which is stricter than not covering the point. It can hold because
    // both outputs have room for loupe and gap on at least one side of any point.
    QVERIFY(clearX && clearY);
}

QTEST_APPLESS_MAIN(LoupePlacementTest)
#include "loupe_placement_test.moc"
