// Where the countdown's caption stands beside the marked region: outside the outline and wholly
// on one output wherever there is room, inside the region only where it fills its output.

#include "capture/CountdownPlacement.h"

#include <QTest>

namespace {

constexpr int outline = 2;
const QSize caption(30, 20);
const QList<QRect> oneOutput { QRect(0, 0, 800, 600) };
// A wide output and a lower one beside it, with no screen below the lower one's bottom.
const QList<QRect> twoOutputs { QRect(0, 0, 800, 600), QRect(800, 0, 400, 300) };

} // namespace

class CountdownPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void captionBox_data();
    void captionBox();
};

void CountdownPlacementTest::captionBox_data()
{
    QTest::addColumn<QList<QRect>>("outputs");
    QTest::addColumn<QRect>("region");
    QTest::addColumn<QRect>("box");

    const int gap = CountdownPlacement::gap;
    // The outline takes two pixels round the region, then comes the gap.
    QTest::newRow("right, level with the outline's top")
        << oneOutput << QRect(100, 100, 200, 100) << QRect(302 + gap, 98, 30, 20);
    QTest::newRow("left where the right edge is near")
        << oneOutput << QRect(500, 100, 280, 100) << QRect(498 - gap - 30, 98, 30, 20);
    QTest::newRow("below where both sides are taken")
        << oneOutput << QRect(20, 100, 770, 100) << QRect(18, 202 + gap, 30, 20);
    QTest::newRow("above where the bottom is near too")
        << oneOutput << QRect(20, 100, 770, 490) << QRect(18, 98 - gap - 20, 30, 20);
    QTest::newRow("above a strip along the bottom edge")
        << oneOutput << QRect(100, 590, 200, 10) << QRect(98, 588 - gap - 20, 30, 20);
    QTest::newRow("inside the corner of a region that fills the screen")
        << oneOutput << QRect(0, 0, 800, 600) << QRect(gap, gap, 30, 20);
    QTest::newRow("on the next output, beyond the seam")
        << twoOutputs << QRect(600, 100, 196, 50) << QRect(798 + gap, 98, 30, 20);
    QTest::newRow("not across the seam")
        << twoOutputs << QRect(600, 100, 190, 50) << QRect(598 - gap - 30, 98, 30, 20);
    QTest::newRow("not where no output shows it, below the lower output")
        << twoOutputs << QRect(600, 350, 190, 50) << QRect(598 - gap - 30, 348, 30, 20);
    QTest::newRow("inside a region that fills the first of two outputs")
        << twoOutputs << QRect(0, 0, 800, 600) << QRect(gap, gap, 30, 20);
    QTest::newRow("inside, moved onto an output from where none is")
        << twoOutputs << QRect(1190, 290, 10, 310) << QRect(1170, 280, 30, 20);
}

void CountdownPlacementTest::captionBox()
{
    QFETCH(QList<QRect>, outputs);
    QFETCH(QRect, region);
    QFETCH(QRect, box);

    QCOMPARE(CountdownPlacement::captionBox(region, caption, outline, outputs), box);
}

QTEST_GUILESS_MAIN(CountdownPlacementTest)
#include "countdown_placement_test.moc"
