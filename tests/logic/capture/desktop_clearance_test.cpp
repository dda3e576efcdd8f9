// When the desktop counts as clear of the main window after minimising: from what the screen
// shows around the window, look after look.

#include "capture/DesktopClearance.h"

#include <QTest>

namespace {

// One look at the screen: which picture it shows (0 is the area with the window on it), when,
// whether the window system still has the window's frame and the window itself mapped, and
// whether the screen beyond the area was drawn on where the window's trail reaches.
struct Look
{
    int picture = 0;
    int ms = 0;
    bool frame = false;
    bool window = false;
    bool drawnBeyond = false;
};

using Verdict = DesktopClearance::Verdict;
constexpr int W = int(Verdict::Wait);
constexpr int C = int(Verdict::Clear);
constexpr int G = int(Verdict::GaveUp);

// The area is 8 x 6 pixels: a frame row on top of the window's client area.
const QRect client(0, 1, 8, 5);
// The window on the screen with its frame repainted, as when the focus leaves it.
constexpr int repaintedFrame = 9;
// The window half gone: the left half of its client area shows the desktop.
constexpr int halfGone = 10;

QImage picture(int index)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(qRgb(index * 20, 255 - index * 10, 7));
    if (index == repaintedFrame) {
        image = picture(0);
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, 0, qRgb(1, 2, 3));
    } else if (index == halfGone) {
        image = picture(0);
        for (int y = 1; y < 6; ++y) {
            for (int x = 0; x < 5; ++x)
                image.setPixel(x, y, qRgb(1, 2, 3));
        }
    }
    return image;
}

} // namespace

Q_DECLARE_METATYPE(Look)

class DesktopClearanceTest : public QObject
{
    Q_OBJECT

private slots:
    void verdicts_data();
    void verdicts();
};

void DesktopClearanceTest::verdicts_data()
{
    QTest::addColumn<bool>("compositing");
    QTest::addColumn<QList<Look>>("looks");
    QTest::addColumn<QList<int>>("verdicts");

    QTest::newRow("no compositor, the window gone at once")
        << false << QList<Look> { { 1, 0 }, { 1, 3 }, { 1, 4 } } << QList<int> { W, W, C };
    QTest::newRow("no compositor, a minimise animation keeps the frame mapped")
        << false
        << QList<Look> { { 0, 0, true }, { 2, 17, true }, { 2, 30, true }, { 3, 34, true },
               { 1, 40 }, { 1, 44 } }
        << QList<int> { W, W, W, W, W, C };
    QTest::newRow("no compositor, an animation carries the window beyond the area")
        << false
        << QList<Look> { { 1, 0 }, { 1, 3, false, false, true }, { 1, 6, false, false, true },
               { 1, 9 }, { 1, 12 } }
        << QList<int> { W, W, W, W, C };
    QTest::newRow("compositor, drawing beyond the area goes on to the bound")
        << true
        << QList<Look> { { 1, 0 }, { 1, 200, false, false, true }, { 1, 400, false, false, true },
               { 1, 600, false, false, true } }
        << QList<int> { W, W, W, G };
    QTest::newRow("no compositor, the frame never goes")
        << false << QList<Look> { { 0, 0, true }, { 0, 300, true }, { 0, 600, true } }
        << QList<int> { W, W, G };
    QTest::newRow("no compositor, what lay beneath repaints late")
        << false << QList<Look> { { 0, 0 }, { 0, 5 }, { 2, 8 }, { 1, 10 }, { 1, 13 }, { 1, 14 } }
        << QList<int> { W, W, W, W, W, C };
    QTest::newRow("compositor not repainted yet, however steady")
        << true << QList<Look> { { 0, 0 }, { 0, 30 }, { 0, 60 }, { 1, 70 }, { 1, 89 }, { 1, 90 } }
        << QList<int> { W, W, W, W, W, C };
    QTest::newRow("compositor, the frame repainted first, then a pause before the animation")
        << true
        << QList<Look> { { repaintedFrame, 0 }, { repaintedFrame, 40 }, { 2, 60 }, { halfGone, 70 },
               { 1, 80 }, { 1, 99 }, { 1, 100 } }
        << QList<int> { W, W, W, W, W, W, C };
    QTest::newRow("compositor fades out in steps of 10 ms")
        << true
        << QList<Look> { { 2, 0 }, { 3, 10 }, { 4, 20 }, { 5, 30 }, { 1, 40 }, { 1, 59 },
               { 1, 60 } }
        << QList<int> { W, W, W, W, W, W, C };
    QTest::newRow("compositor animation pauses between its steps")
        << true
        << QList<Look> { { 2, 0 }, { 3, 16 }, { 4, 32 }, { 4, 50 }, { 5, 62 }, { 1, 78 },
               { 1, 130 }, { 1, 138 } }
        << QList<int> { W, W, W, W, W, W, W, C };
    QTest::newRow("compositing window manager keeps the minimised window mapped")
        << true
        << QList<Look> { { 2, 0, true, true }, { 1, 5, true, true }, { 1, 25, true, true },
               { 1, 54, true, true }, { 1, 55, true, true } }
        << QList<int> { W, W, W, W, C };
    QTest::newRow("compositor, the window manager animates the frame of a gone window")
        << true
        << QList<Look> { { 2, 0, true }, { 3, 3, true }, { 3, 40, true }, { 4, 90, true },
               { 1, 100 }, { 1, 119 }, { 1, 120 } }
        << QList<int> { W, W, W, W, W, W, C };
    QTest::newRow("compositor never lets go")
        << true << QList<Look> { { 0, 0 }, { 0, 599 }, { 0, 600 } } << QList<int> { W, W, G };
    QTest::newRow("screen keeps changing")
        << true << QList<Look> { { 2, 0 }, { 3, 300 }, { 2, 599 }, { 2, 620 } }
        << QList<int> { W, W, W, G };
}

void DesktopClearanceTest::verdicts()
{
    QFETCH(bool, compositing);
    QFETCH(QList<Look>, looks);
    QFETCH(QList<int>, verdicts);
    QCOMPARE(looks.size(), verdicts.size());
    DesktopClearance::Settings settings;
    settings.compositing = compositing;
    settings.settleMs = compositing ? 20 : 4;
    settings.settleKeptMappedMs = 50;
    settings.mostWaitMs = 600;
    DesktopClearance clearance(picture(0), client, settings);
    for (qsizetype i = 0; i < looks.size(); ++i) {
        const Look &look = looks[i];
        const int verdict = int(clearance.look(
            picture(look.picture), look.ms, { look.frame, look.window }, look.drawnBeyond));
        QVERIFY2(verdict == verdicts[i],
            qPrintable(QStringLiteral("look %1 at %2 ms: verdict %3, expected %4")
                           .arg(i)
                           .arg(look.ms)
                           .arg(verdict)
                           .arg(verdicts[i])));
    }
}

QTEST_APPLESS_MAIN(DesktopClearanceTest)
#include "desktop_clearance_test.moc"
