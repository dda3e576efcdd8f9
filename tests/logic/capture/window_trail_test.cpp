// Which places drawn on the screen count as the leaving window's: those that reach the area it
// covered, directly or through each other, but not the area itself, changes far from it, or a
// repaint of the whole desktop.

#include "capture/WindowTrail.h"

#include <QTest>

namespace {

const QRect desktop(0, 0, 1920, 1080);
// The window with its frame and a shadow's margin.
const QRect start(100, 100, 300, 200);

} // namespace

class WindowTrailTest : public QObject
{
    Q_OBJECT

private slots:
    void drawnBeyondStart_data();
    void drawnBeyondStart();
};

void WindowTrailTest::drawnBeyondStart_data()
{
    QTest::addColumn<QList<QList<QRect>>>("looks");
    QTest::addColumn<QList<bool>>("beyond");
    QTest::addColumn<QRect>("reached");

    QTest::newRow("drawn inside the area only")
        << QList<QList<QRect>> { { QRect(120, 120, 50, 50), QRect(100, 100, 300, 200) } }
        << QList<bool> { false } << QRect();
    QTest::newRow("drawn across the area's edge")
        << QList<QList<QRect>> { { QRect(350, 250, 100, 100) } } << QList<bool> { true }
        << QRect(350, 250, 100, 100);
    QTest::newRow("a blinking cursor far away")
        << QList<QList<QRect>> { { QRect(1500, 900, 8, 16) }, {}, { QRect(1500, 900, 8, 16) } }
        << QList<bool> { false, false, false } << QRect(1500, 900, 8, 16);
    QTest::newRow("an animation carried away, frame by frame") << QList<QList<QRect>> {
        { QRect(380, 280, 200, 150) }, { QRect(560, 410, 150, 110) }, { QRect(690, 500, 100, 80) }
    } << QList<bool> { true, true, true } << QRect(690, 500, 100, 80);
    QTest::newRow("one look, the farthest place first") << QList<QList<QRect>> {
        { QRect(690, 500, 100, 80), QRect(560, 410, 150, 110), QRect(380, 280, 200, 150) }
    } << QList<bool> { true } << QRect(690, 500, 100, 80);
    QTest::newRow("a gap of a few pixels is bridged")
        << QList<QList<QRect>> { { QRect(403, 150, 50, 50) } } << QList<bool> { true }
        << QRect(403, 150, 50, 50);
    QTest::newRow("a gap of ten pixels is not")
        << QList<QList<QRect>> { { QRect(410, 150, 50, 50) } } << QList<bool> { false }
        << QRect(410, 150, 50, 50);
    QTest::newRow("the whole desktop repainted")
        << QList<QList<QRect>> { { desktop }, { QRect(-10, -10, 2000, 1200) } }
        << QList<bool> { false, false } << QRect(1500, 900, 8, 16);
}

void WindowTrailTest::drawnBeyondStart()
{
    QFETCH(QList<QList<QRect>>, looks);
    QFETCH(QList<bool>, beyond);
    QFETCH(QRect, reached);
    QCOMPARE(looks.size(), beyond.size());
    WindowTrail trail(start, desktop);
    for (qsizetype i = 0; i < looks.size(); ++i)
        QCOMPARE(trail.drawnBeyondStart(looks[i]), beyond[i]);
    // Whether the last place drawn on (or one far away) has joined the trail: only where
    // something was drawn beyond the area does the trail reach it.
    const bool joined = beyond.contains(true);
    QCOMPARE(trail.region().contains(reached), joined);
    QVERIFY(trail.region().contains(start));
}

QTEST_APPLESS_MAIN(WindowTrailTest)
#include "window_trail_test.moc"
