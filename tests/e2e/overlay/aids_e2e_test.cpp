#include "harness/ImageComparison.h"
#include "harness/ProgramUnderTest.h"
#include "harness/ScreenshotArchive.h"
#include "session/KestrovaSession.h"
#include "support/DesktopPattern.h"

#include <QTest>

#include <optional>

namespace {

// The loupe: 15 x 15 desktop pixels, each on a cell of 8 x 8 screen pixels behind a grid line,
// standing 16 pixels beside its point.
constexpr int cells = 15;
constexpr int zoom = 8;
constexpr int gridSide = cells * zoom + 1;
constexpr int gap = 16;

// The pixels of cell (column, row) that show nothing but its desktop pixel; the centre cell is
// outlined inside its grid lines.
QRect cellInside(int column, int row)
{
    const QRect cell(column * zoom + 1, row * zoom + 1, zoom - 1, zoom - 1);
    return column == cells / 2 && row == cells / 2 ? cell.adjusted(1, 1, -1, -1) : cell;
}

bool blackRow(const QImage &shot, int left, int y)
{
    for (int x = left; x < left + gridSide; ++x) {
        if ((shot.pixel(x, y) & 0xffffffu) != 0)
            return false;
    }
    return true;
}

QString colourText(QRgb colour)
{
    return QString::asprintf("#%02X%02X%02X", qRed(colour), qGreen(colour), qBlue(colour));
}

const QString probeTitle = QStringLiteral("^HarnessProbe$");

} // namespace

// The marking aids with the real program under openbox, driven through the X server: the
// loupe's pixels at the corners of the screen against the desktop pattern, and a window picked
// with W and a click, taken with Return.
class AidsE2eTest : public QObject
{
    Q_OBJECT

private slots:
    void loupeAtAScreenCorner_data();
    void loupeAtAScreenCorner();
    void pickedWindowIsTaken();
};

void AidsE2eTest::loupeAtAScreenCorner_data()
{
    QTest::addColumn<QPoint>("corner");
    QTest::newRow("top-left") << QPoint(0, 0);
    QTest::newRow("top-right") << QPoint(1279, 0);
    QTest::newRow("bottom-left") << QPoint(0, 1023);
    QTest::newRow("bottom-right") << QPoint(1279, 1023);
}

void AidsE2eTest::loupeAtAScreenCorner()
{
    QFETCH(QPoint, corner);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    KestrovaSession session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    QVERIFY2(session.startCapture(), qPrintable(session.error()));
    XTool &x = session.x();
    QVERIFY2(x.mouseMove(600, 500), qPrintable(x.lastError()));
    KestrovaSession::settle(100);
    QVERIFY2(x.key(QStringLiteral("z")), qPrintable(x.lastError()));
    QVERIFY2(x.mouseMove(corner), qPrintable(x.lastError()));
    KestrovaSession::settle(300);
    const QImage shot = x.screenshot();
    ScreenshotArchive::save(shot, QStringLiteral("loupe-%1").arg(name));

    // Beside the point, on the screen's side of it.
    const bool right = corner.x() < shot.width() / 2;
    const bool below = corner.y() < shot.height() / 2;
    const int left = right ? corner.x() + gap : corner.x() - gap - gridSide + 1;
    std::optional<int> top;
    if (below) {
        top = corner.y() + gap;
    } else {
        // The loupe ends `gap` above the point; its grid is the square whose top and bottom lines
        // are the first two black rows above the text under it.
        const int bottom = corner.y() - gap;
        QVERIFY(blackRow(shot, left, bottom));
        for (int y = bottom - 2; y >= gridSide && !top; --y) {
            if (blackRow(shot, left, y) && blackRow(shot, left, y - gridSide + 1))
                top = y - gridSide + 1;
        }
    }
    QVERIFY2(top && blackRow(shot, left, *top), "the loupe's grid is not where it belongs");
    for (int row = 0; row < cells; ++row) {
        for (int column = 0; column < cells; ++column) {
            const QPoint pixel = corner + QPoint(column - cells / 2, row - cells / 2);
            const QRect inside = cellInside(column, row).translated(left, *top);
            const QRgb first = shot.pixel(inside.topLeft()) | 0xff000000u;
            bool plain = true;
            for (int y = inside.top(); y <= inside.bottom(); ++y) {
                for (int across = inside.left(); across <= inside.right(); ++across)
                    plain = plain && (shot.pixel(across, y) | 0xff000000u) == first;
            }
            if (shot.rect().contains(pixel)) {
                QVERIFY2(plain && first == (DesktopPattern::at(pixel.x(), pixel.y()) | 0xff000000u),
                    qPrintable(QStringLiteral("the cell of (%1, %2) shows %3")
                                   .arg(pixel.x())
                                   .arg(pixel.y())
                                   .arg(ImageComparison::colourName(first))));
            } else {
                // Beyond the screen the cell is hatched, never one colour.
                QVERIFY2(!plain,
                    qPrintable(QStringLiteral("the cell beyond the screen at (%1, %2) is plain")
                                   .arg(pixel.x())
                                   .arg(pixel.y())));
            }
        }
    }
    // C puts the colour under the point on the clipboard.
    QVERIFY2(x.key(QStringLiteral("c")), qPrintable(x.lastError()));
    KestrovaSession::settle(200);
    QCOMPARE(x.clipboardText(), colourText(DesktopPattern::at(corner.x(), corner.y())));
    QVERIFY2(session.finishCapture(QStringLiteral("Escape")), qPrintable(session.error()));
}

void AidsE2eTest::pickedWindowIsTaken()
{
    KestrovaSession session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    XTool &x = session.x();
    // A window of another program at a known place, away from the main window.
    const QString probeBinary = qEnvironmentVariable("KESTROVA_PROBE");
    QVERIFY2(!probeBinary.isEmpty(), "KESTROVA_PROBE names the probe window's executable");
    ProgramUnderTest probe(probeBinary);
    QVERIFY2(probe.start(), qPrintable(probe.errorString()));
    QVERIFY2(probe.waitForLine(QStringLiteral("shown")), qPrintable(probe.errorString()));
    const auto window = x.waitForWindow(probeTitle);
    QVERIFY2(window, qPrintable(x.lastError()));
    QVERIFY2(x.moveWindow(*window, QPoint(820, 640)), qPrintable(x.lastError()));
    KestrovaSession::settle(500);
    const QRect frame = x.frameGeometry(*window);
    const QRect client = x.windowGeometry(*window);
    QVERIFY2(
        frame.isValid() && frame.contains(client) && frame != client, qPrintable(x.lastError()));

    QVERIFY2(session.startCapture(), qPrintable(session.error()));
    // The frozen desktop as the overlay shows it, with the pointer over no window.
    QVERIFY2(x.mouseMove(1200, 40), qPrintable(x.lastError()));
    KestrovaSession::settle(200);
    const QImage frozen = x.screenshot();
    QVERIFY2(x.key(QStringLiteral("w")), qPrintable(x.lastError()));
    QVERIFY2(x.mouseMove(client.center()), qPrintable(x.lastError()));
    KestrovaSession::settle(300);
    ScreenshotArchive::save(x.screenshot(), QStringLiteral("window-pick-outlined"));
    QVERIFY2(x.click(), qPrintable(x.lastError()));
    KestrovaSession::settle(300);
    ScreenshotArchive::save(x.screenshot(), QStringLiteral("window-pick-picked"));
    QVERIFY2(session.finishCapture(QStringLiteral("Return")), qPrintable(session.error()));

    QVERIFY2(session.clickInMain(KestrovaSession::copyButton()), qPrintable(session.error()));
    KestrovaSession::settle(300);
    const QImage taken = x.clipboardImage();
    ScreenshotArchive::save(taken, QStringLiteral("window-pick-taken"));
    QCOMPARE(taken.size(), frame.size());
    const auto outcome = ImageComparison::againstImage(taken, frozen.copy(frame));
    QVERIFY2(outcome.matches, qPrintable(outcome.message));
    // The window's own client area inside the frame (away from the text in its middle), and the
    // desktop right outside the frame.
    const QPoint inClient = client.topLeft() + QPoint(10, 10) - frame.topLeft();
    QCOMPARE(ImageComparison::colourName(taken.pixel(inClient)),
        ImageComparison::colourName(qRgb(30, 160, 90)));
    const QPoint outside = frame.topLeft() - QPoint(1, 1);
    QCOMPARE(ImageComparison::colourName(frozen.pixel(outside)),
        ImageComparison::colourName(DesktopPattern::at(outside.x(), outside.y())));
}

QTEST_MAIN(AidsE2eTest)
#include "aids_e2e_test.moc"
