#include "harness/HeldButton.h"
#include "harness/ImageComparison.h"
#include "harness/ScreenshotArchive.h"
#include "session/KestrovaSession.h"
#include "support/DesktopPattern.h"
#include "support/InvertedColour.h"

#include <QTest>

using Path = QList<QPoint>;

Q_DECLARE_METATYPE(XTool::Button)

namespace {

// How the frame's line looks over a stretch of one screen row: every pixel inverted ("solid"),
// every other one ("dotted"), none ("none"), or something else, with the first odd pixel.
QString lineLook(const QImage &screen, const QRect &stretch)
{
    int invertedPixels = 0;
    bool alternating = true;
    bool previous = false;
    const int y = stretch.top();
    for (int x = stretch.left(); x <= stretch.right(); ++x) {
        const QRgb shown = screen.pixel(x, y) | 0xff000000u;
        const QRgb desktop = DesktopPattern::at(x, y);
        const bool isInverted = shown == inverted(desktop);
        if (!isInverted && shown != desktop)
            return QStringLiteral("mixed: %1 at (%2, %3)")
                .arg(ImageComparison::colourName(shown))
                .arg(x)
                .arg(y);
        if (x > stretch.left() && isInverted == previous)
            alternating = false;
        previous = isInverted;
        invertedPixels += isInverted ? 1 : 0;
    }
    if (invertedPixels == stretch.width())
        return QStringLiteral("solid");
    if (invertedPixels == 0)
        return QStringLiteral("none");
    return alternating ? QStringLiteral("dotted") : QStringLiteral("mixed");
}

} // namespace

// Real gestures with the mouse on the overlay, as xdotool makes them through the X server: the
// window system's own pointer grab, button order and motion events. Each capture starts from
// the first selection, (5, 4)-(42, 41), and ends with Return; the main window must then show
// exactly the desktop pixels that were marked.
class MouseE2eTest : public QObject
{
    Q_OBJECT

private slots:
    void gestureTakesTheMarkedPixels_data();
    void gestureTakesTheMarkedPixels();
    void quickSecondPressIsNotLost_data();
    void quickSecondPressIsNotLost();
    void returnWhileCarryingTakesWhatTheFrameShows();
    void releaseWhileTheHelpBoxIsUpEndsTheGesture();
};

void MouseE2eTest::gestureTakesTheMarkedPixels_data()
{
    QTest::addColumn<XTool::Button>("button");
    QTest::addColumn<Path>("path");
    QTest::addColumn<QRect>("region");
    // A stretch of the frame's top line, away from every handle, while the button is held and
    // after the release; an empty one is not looked at.
    QTest::addColumn<QRect>("heldLine");
    QTest::addColumn<QRect>("releasedLine");
    const XTool::Button left = XTool::Button::Left;
    QTest::newRow("draw right and down")
        << left << Path { { 300, 200 }, { 320, 215 }, { 350, 240 } } << QRect(300, 200, 51, 41)
        << QRect(310, 200, 30, 1) << QRect(310, 200, 30, 1);
    QTest::newRow("draw left and up")
        << left << Path { { 300, 200 }, { 280, 180 }, { 250, 160 } } << QRect(250, 160, 52, 42)
        << QRect(260, 160, 30, 1) << QRect(260, 160, 30, 1);
    QTest::newRow("click") << left << Path { { 400, 300 } } << QRect(382, 282, 36, 36) << QRect()
                           << QRect(390, 282, 16, 1);
    // Picked up strictly inside the first selection and carried 100 right and 70 down.
    QTest::newRow("move the frame")
        << left << Path { { 20, 20 }, { 60, 50 }, { 120, 90 } } << QRect(105, 74, 38, 38)
        << QRect(112, 74, 24, 1) << QRect(112, 74, 24, 1);
    // Handle 2 of the first selection stands at (37, 36); dragged until the pointer is at
    // (100, 80), corner 2 lies five pixels beyond it.
    QTest::newRow("drag handle 2")
        << left << Path { { 40, 40 }, { 70, 60 }, { 100, 80 } } << QRect(5, 4, 101, 82)
        << QRect(50, 4, 40, 1) << QRect(50, 4, 40, 1);
    QTest::newRow("right button draws")
        << XTool::Button::Right << Path { { 300, 200 }, { 320, 215 }, { 350, 240 } }
        << QRect(300, 200, 51, 41) << QRect(310, 200, 30, 1) << QRect(310, 200, 30, 1);
}

void MouseE2eTest::gestureTakesTheMarkedPixels()
{
    QFETCH(XTool::Button, button);
    QFETCH(Path, path);
    QFETCH(QRect, region);
    QFETCH(QRect, heldLine);
    QFETCH(QRect, releasedLine);
    const QString name
        = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));

    KestrovaSession session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    QVERIFY2(session.startCapture(), qPrintable(session.error()));
    XTool &x = session.x();

    QVERIFY2(x.mouseMove(path.first()), qPrintable(x.lastError()));
    KestrovaSession::settle(100);
    QVERIFY2(x.mouseDown(button), qPrintable(x.lastError()));
    HeldButton held(x, button);
    for (qsizetype i = 1; i < path.size(); ++i) {
        KestrovaSession::settle(50);
        QVERIFY2(x.mouseMove(path[i]), qPrintable(x.lastError()));
    }
    KestrovaSession::settle(200);
    const QImage shotWhileHeld = x.screenshot();
    ScreenshotArchive::save(shotWhileHeld, QStringLiteral("mouse-%1-held").arg(name));
    QVERIFY2(held.release(), qPrintable(x.lastError()));
    KestrovaSession::settle(200);
    const QImage released = x.screenshot();
    ScreenshotArchive::save(released, QStringLiteral("mouse-%1-released").arg(name));

    if (!heldLine.isEmpty())
        QCOMPARE(lineLook(shotWhileHeld, heldLine), QStringLiteral("dotted"));
    QCOMPARE(lineLook(released, releasedLine), QStringLiteral("solid"));
    // Away from the marks the overlay still shows the desktop as it was.
    const QRect away(600, 500, 200, 100);
    const auto untouched = ImageComparison::againstPattern(released, away, away.topLeft());
    QVERIFY2(untouched.matches, qPrintable(untouched.message));

    QVERIFY2(session.finishCapture(QStringLiteral("Return")), qPrintable(session.error()));
    const QImage shown = session.viewport(region.size());
    ScreenshotArchive::save(shown, QStringLiteral("mouse-%1-picture").arg(name));
    const auto outcome = ImageComparison::againstPattern(shown, region.topLeft());
    QVERIFY2(outcome.matches, qPrintable(outcome.message));
}

void MouseE2eTest::quickSecondPressIsNotLost_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QRect>("region");
    QTest::addColumn<QRect>("heldLine");
    // One xdotool command each, so that the second press follows the click by 100 ms as a
    // user's would, however busy the machine is. A click outside the first selection leaves
    // the square (382, 282)-(417, 317); the second press lands inside it and carries it 30
    // right and 20 down.
    QTest::newRow("square of a click")
        << QStringLiteral("mousemove 400 300 click 1 sleep 0.1 mousedown 1 sleep 0.05 "
                          "mousemove 415 310 sleep 0.05 mousemove 430 320")
        << QRect(412, 302, 36, 36) << QRect(420, 302, 20, 1);
    // Handle 2 of the first selection stands at (37, 36): clicked, then at once dragged until
    // the pointer is at (100, 80), with corner 2 five pixels beyond it.
    QTest::newRow("handle clicked and dragged at once")
        << QStringLiteral("mousemove 40 40 click 1 sleep 0.1 mousedown 1 sleep 0.05 "
                          "mousemove 70 60 sleep 0.05 mousemove 100 80")
        << QRect(5, 4, 101, 82) << QRect(50, 4, 40, 1);
}

void MouseE2eTest::quickSecondPressIsNotLost()
{
    QFETCH(QString, input);
    QFETCH(QRect, region);
    QFETCH(QRect, heldLine);
    const QString name
        = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));

    KestrovaSession session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    QVERIFY2(session.startCapture(), qPrintable(session.error()));
    XTool &x = session.x();
    HeldButton button(x);
    const XTool::Result typed = x.run(QStringLiteral("xdotool"), input.split(QLatin1Char(' ')));
    QVERIFY2(typed.ok(), typed.errors.constData());
    KestrovaSession::settle(200);
    const QImage held = x.screenshot();
    ScreenshotArchive::save(held, QStringLiteral("quick-press-%1-held").arg(name));
    // The frame follows the second press's drag and is dotted while the button is down.
    QCOMPARE(lineLook(held, heldLine), QStringLiteral("dotted"));
    QVERIFY2(button.release(), qPrintable(x.lastError()));
    KestrovaSession::settle(200);
    QCOMPARE(lineLook(x.screenshot(), heldLine), QStringLiteral("solid"));

    QVERIFY2(session.finishCapture(QStringLiteral("Return")), qPrintable(session.error()));
    const QImage shown = session.viewport(region.size());
    ScreenshotArchive::save(shown, QStringLiteral("quick-press-%1-picture").arg(name));
    const auto outcome = ImageComparison::againstPattern(shown, region.topLeft());
    QVERIFY2(outcome.matches, qPrintable(outcome.message));
}

void MouseE2eTest::returnWhileCarryingTakesWhatTheFrameShows()
{
    KestrovaSession session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    QVERIFY2(session.startCapture(), qPrintable(session.error()));
    XTool &x = session.x();
    // The first selection (5, 4)-(42, 41) picked up and carried 100 right and 70 down; Return
    // comes while the button is still down.
    HeldButton button(x);
    const XTool::Result carried = x.run(QStringLiteral("xdotool"),
        QStringLiteral("mousemove 20 20 mousedown 1 sleep 0.05 mousemove 60 50 sleep 0.05 "
                       "mousemove 120 90")
            .split(QLatin1Char(' ')));
    QVERIFY2(carried.ok(), carried.errors.constData());
    KestrovaSession::settle(200);
    const QImage held = x.screenshot();
    ScreenshotArchive::save(held, QStringLiteral("return-while-carrying-held"));
    const QRect region(105, 74, 38, 38);
    QCOMPARE(lineLook(held, QRect(112, 74, 24, 1)), QStringLiteral("dotted"));

    QVERIFY2(session.finishCapture(QStringLiteral("Return")), qPrintable(session.error()));
    QVERIFY2(button.release(), qPrintable(x.lastError()));
    KestrovaSession::settle(200);
    const QImage shown = session.viewport(region.size());
    ScreenshotArchive::save(shown, QStringLiteral("return-while-carrying-picture"));
    const auto outcome = ImageComparison::againstPattern(shown, region.topLeft());
    QVERIFY2(outcome.matches, qPrintable(outcome.message));
}

void MouseE2eTest::releaseWhileTheHelpBoxIsUpEndsTheGesture()
{
    KestrovaSession session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    QVERIFY2(session.startCapture(), qPrintable(session.error()));
    XTool &x = session.x();
    HeldButton button(x);
    // The first selection carried 100 right and 70 down, then F1 while the button is held; the
    // button is let go over the help box, which Return then closes.
    const XTool::Result carried = x.run(QStringLiteral("xdotool"),
        QStringLiteral("mousemove 20 20 mousedown 1 sleep 0.05 mousemove 60 50 sleep 0.05 "
                       "mousemove 120 90 sleep 0.1 key F1")
            .split(QLatin1Char(' ')));
    QVERIFY2(carried.ok(), carried.errors.constData());
    KestrovaSession::settle(500);
    ScreenshotArchive::save(x.screenshot(), QStringLiteral("help-box-over-a-carry"));
    QVERIFY2(button.release(), qPrintable(x.lastError()));
    KestrovaSession::settle(200);
    QVERIFY2(x.key(QStringLiteral("Return")), qPrintable(x.lastError()));
    KestrovaSession::settle(300);
    // Plain pointer moves carry nothing any more: the frame stays where the carry ended.
    QVERIFY2(x.mouseMove(200, 200), qPrintable(x.lastError()));
    KestrovaSession::settle(100);
    QVERIFY2(x.mouseMove(260, 230), qPrintable(x.lastError()));
    KestrovaSession::settle(200);
    const QImage after = x.screenshot();
    ScreenshotArchive::save(after, QStringLiteral("help-box-closed-pointer-moved"));
    const QRect region(105, 74, 38, 38);
    QCOMPARE(lineLook(after, QRect(112, 74, 24, 1)), QStringLiteral("solid"));

    QVERIFY2(session.finishCapture(QStringLiteral("Return")), qPrintable(session.error()));
    const QImage shown = session.viewport(region.size());
    const auto outcome = ImageComparison::againstPattern(shown, region.topLeft());
    QVERIFY2(outcome.matches, qPrintable(outcome.message));
}

QTEST_GUILESS_MAIN(MouseE2eTest)
#include "mouse_e2e_test.moc"
