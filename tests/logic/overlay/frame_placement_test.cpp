/*
 * Checks how the two corners of a selection turn into what is drawn around it: four handles, the
 * frame, the place of the readout and the size caption. The rows of placement_data() go one at a
 * time to placement(), which computes a layout and compares it with the row's columns. The caption
 * text also has a direct test of its own. No state passes from one row to the next.
 */
#include "overlay/FramePlacement.h"

#include <QTest>

#include <limits>

using overlay::FramePlacement;

// Has to stand outside any namespace and before the first addColumn<Snap>().
Q_DECLARE_METATYPE(Snap)

using Handles = QList<QPoint>;

class FramePlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
    void captionHasBlanksAroundTheNumbers();
};

void FramePlacementTest::placement_data()
{
    QTest::addColumn<Snap>("corners");
    QTest::addColumn<Handles>("handles");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QPoint>("readout");
    QTest::addColumn<QString>("caption");

    // Each handle lies 5 before its corner, half of the 10 pixel handle: 5 - 5 = 0 and 4 - 5 = -1.
    // A size counts both ends, 42 - 5 + 1 = 38, and the readout lies 5 beyond corner 2.
    QTest::newRow("first selection")
        << Snap { 5, 4, 42, 41 } << Handles { { 0, -1 }, { 37, -1 }, { 37, 36 }, { 0, 36 } }
        << QPoint(5, 4) << 38 << 38 << QPoint(47, 46) << " 38 x 38 ";
    QTest::newRow("one pixel") << Snap { 100, 100, 100, 100 }
                               << Handles { { 95, 95 }, { 95, 95 }, { 95, 95 }, { 95, 95 } }
                               << QPoint(100, 100) << 1 << 1 << QPoint(105, 105) << " 1 x 1 ";
    // Crossed corners are not reordered: the frame still starts at corner 1 and extends right
    // and down, while handles 1 and 2 stand at corner 2, left of it.
    QTest::newRow("crossed across")
        << Snap { 50, 10, 20, 40 } << Handles { { 45, 5 }, { 15, 5 }, { 15, 35 }, { 45, 35 } }
        << QPoint(50, 10) << 31 << 31 << QPoint(25, 45) << " 31 x 31 ";
    QTest::newRow("crossed both ways")
        << Snap { 50, 60, 20, 40 } << Handles { { 45, 55 }, { 15, 55 }, { 15, 35 }, { 45, 35 } }
        << QPoint(50, 60) << 31 << 21 << QPoint(25, 45) << " 31 x 21 ";
    QTest::newRow("at the screen's corner")
        << Snap { 0, 0, 3, 2 } << Handles { { -5, -5 }, { -2, -5 }, { -2, -3 }, { -5, -3 } }
        << QPoint(0, 0) << 4 << 3 << QPoint(8, 7) << " 4 x 3 ";
    QTest::newRow("wholly off the screen")
        << Snap { -30, -20, -10, -5 }
        << Handles { { -35, -25 }, { -15, -25 }, { -15, -10 }, { -35, -10 } } << QPoint(-30, -20)
        << 21 << 16 << QPoint(-5, 0) << " 21 x 16 ";
    QTest::newRow("beyond a 4K screen")
        << Snap { 3000, 2000, 5000, 4000 }
        << Handles { { 2995, 1995 }, { 4995, 1995 }, { 4995, 3995 }, { 2995, 3995 } }
        << QPoint(3000, 2000) << 2001 << 2001 << QPoint(5005, 4005) << " 2001 x 2001 ";
    constexpr int lowest = std::numeric_limits<int>::min();
    constexpr int highest = std::numeric_limits<int>::max();
    // lowest - 5, highest + 5 and the full width of 2^32 do not fit an int, so the expected values
    // stop at the ends of the range.
    QTest::newRow("32-bit extremes are held, not wrapped")
        << Snap { lowest, 0, highest, 0 }
        << Handles { { lowest, -5 }, { highest - 5, -5 }, { highest - 5, -5 }, { lowest, -5 } }
        << QPoint(lowest, 0) << highest << 1 << QPoint(highest, 5)
        << QStringLiteral(" %1 x 1 ").arg(highest);
}

void FramePlacementTest::placement()
{
    QFETCH(Snap, corners);
    QFETCH(Handles, handles);
    // The offsets of 5 in the rows hold only for this handle size.
    const FramePlacement place = FramePlacement::of(corners, QSize(10, 10));
    for (int index = 0; index < 4; ++index)
        QCOMPARE(place.handles[index], handles[index]);
    QTEST(place.frameOrigin, "origin");
    QTEST(place.width, "width");
    QTEST(place.height, "height");
    QTEST(place.readout, "readout");
    QTEST(place.caption, "caption");
}

void FramePlacementTest::captionHasBlanksAroundTheNumbers()
{
    const QString caption = overlay::sizeCaption(120, 45);
    QCOMPARE(caption, QStringLiteral(" 120 x 45 "));
    // One blank, three digits, three characters for the x with its blanks, two digits, one blank.
    QCOMPARE(caption.size(), 10);
}

QTEST_APPLESS_MAIN(FramePlacementTest)
#include "frame_placement_test.moc"
