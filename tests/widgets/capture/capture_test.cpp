/*
 * Drives whole captures, mostly from the keyboard, and compares the picture, the selection and the
 * main window with exact values. Apart from the compact size guard, each test starts its own
 * ProgramFixture. The lambda given to capture() runs inside the overlay's modal loop and has to
 * end it with Enter, Escape or a close; what holds only while the overlay is up is copied to
 * locals there and compared afterwards. Expected pixels are cut from fixture.desktop, where no two
 * are alike, so a shift by a single pixel shows.
 */
#include "ProgramFixture.h"
#include "forms/TestingWidgets.h"
#include "support/PaintMeter.h"

#include "forms/Screen.h"
#include "main_window/frmSnap.h"
#include "overlay/frmFullScr.h"
#include "snap/Snap.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

namespace {

QImage pictureOf(const Program &program) { return program.main.picS.picture(); }

} // namespace

// A capture from the keyboard: the overlay and its frame as they come up, the keys that move the
// frame, Enter and Escape, and what the main window shows afterwards.
class CaptureTest : public QObject
{
    Q_OBJECT

private slots:
    void startUpRunTakesNothingAndLaysOutTheFirstSelection();
    // Qt Test calls a slot ending in _data to fill the rows for the test of the same name, which
    // then runs once for each row.
    void overlayCoversTheDesktopWithItsPixels_data();
    void overlayCoversTheDesktopWithItsPixels();
    void enterTakesExactlyTheMarkedPixels_data();
    void enterTakesExactlyTheMarkedPixels();
    void firstCapturePreparesTheWindow();
    void escapeKeepsTheEarlierPictureScrolledBack();
    void closeRequestOnTheOverlayActsAsEscape();
    void helpTextOnF1();
    void focusedHandleIsGreenAndTabMovesIt();
    void selectionBeyondTheDesktopStaysWhite();
    void selectionTooLargeLeavesThePreviousPicture();
    void compactSizeGuardOnlyForTheUnshownWindow_data();
    void compactSizeGuardOnlyForTheUnshownWindow();
    void keyMoveRepaintsOnlyWhatChanged();
    void secondCaptureStartsFromTheLastSelection();
};

void CaptureTest::startUpRunTakesNothingAndLaysOutTheFirstSelection()
{
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    QCOMPARE(fixture.boxes.size(), 1);
    QCOMPARE(p.snap.HasPicture, Snap::False);
    QCOMPARE(p.snap.CaptureAccepted, Snap::False);
    QCOMPARE(p.main.windowState(), forms::WindowState::Normal);
    // Form sizes are in twips: at the fixture's 15 per pixel, 2655 by 1200 is 177 by 80 pixels.
    QCOMPARE(p.main.width(), 2655.0);
    QCOMPARE(p.main.height(), 1200.0);
    QVERIFY(forms::widgetOf(p.main)->isVisible());
    // The overlay was loaded and activated once, but never reached the screen.
    QVERIFY(p.overlay.isLoaded());
    QVERIFY(!p.overlay.isVisible());
    QVERIFY(!p.overlay.hasBeenShown());
    // Nor was the overlay's window memory made for it: a capture the user starts makes it while
    // the window manager minimises the main window, the start-up run never needs it.
    const QBackingStore *store = forms::widgetOf(p.overlay)->backingStore();
    // A backing store may exist as an object before it has a size; in both cases no window memory
    // has been taken.
    QVERIFY(!store || store->size().isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());
    // The first selection comes from the frame's design rectangle.
    QCOMPARE(p.snap.SelX1, 5);
    QCOMPARE(p.snap.SelY1, 4);
    QCOMPARE(p.snap.SelX2, 42);
    QCOMPARE(p.snap.SelY2, 41);
    // Both corners belong to the selection, so the width is 42 - 5 + 1 = 38.
    QCOMPARE(p.snap.SelWidth, 38);
    QCOMPARE(p.snap.SelHeight, 38);
    // Handles run clockwise from the top left, each placed five pixels left of and above its
    // corner: corner (42, 41) puts handle 2 at (37, 36).
    const QPoint handles[] = { { 0, -1 }, { 37, -1 }, { 37, 36 }, { 0, 36 } };
    for (int index = 0; index < 4; ++index)
        QCOMPARE(forms::widgetOf(p.overlay.Node[index])->pos(), handles[index]);
    // The readout starts five pixels beyond the bottom right corner, at 42 + 5 and 41 + 5.
    QCOMPARE(forms::widgetOf(p.overlay.lblSize)->pos(), QPoint(47, 46));
    QCOMPARE(p.overlay.lblSize.caption(), QStringLiteral(" 38 x 38 "));
    QCOMPARE(p.overlay.shpBox.pixelRect(), QRect(5, 4, 38, 38));
    QCOMPARE(p.overlay.CurNode, 0);
    QVERIFY(p.overlay.HelpText.endsWith(QStringLiteral("退出，请按 ESC \r\n\r\n")));
}

void CaptureTest::overlayCoversTheDesktopWithItsPixels_data()
{
    // An inch has 1440 twips, so a row's value is 1440 divided by its DPI. The last two rows do
    // not divide evenly (110 dpi gives about 13.09), which brings rounding into the layout.
    QTest::addColumn<double>("twipsPerPixel");
    QTest::newRow("96 dpi") << 15.0;
    QTest::newRow("120 dpi") << 12.0;
    QTest::newRow("144 dpi") << 10.0;
    QTest::newRow("192 dpi") << 7.5;
    QTest::newRow("110 dpi") << 1440.0 / 110;
    QTest::newRow("97 dpi") << 1440.0 / 97;
}

void CaptureTest::overlayCoversTheDesktopWithItsPixels()
{
    QFETCH(double, twipsPerPixel);
    ProgramFixture fixture;
    // The fixture's constructor sets 15 twips per pixel, so the row's value has to come after it,
    // and before start() so that the start-up run already works with it.
    forms::Screen::setTwipsPerPixel(twipsPerPixel, twipsPerPixel);
    fixture.start();
    Program &p = *fixture.program;
    QImage shown;
    QRect overlayRect;
    QRect picRect;
    QRect clientRect;
    std::int32_t pressedX = -1;
    std::int32_t pressedY = -1;
    QVERIFY(fixture.capture([&] {
        overlayRect = forms::widgetOf(p.overlay)->geometry();
        picRect = forms::widgetOf(p.overlay.pic)->geometry();
        clientRect = QRect(
            forms::contentWidgetOf(p.overlay.pic)->mapTo(forms::widgetOf(p.overlay), QPoint(0, 0)),
            forms::contentWidgetOf(p.overlay.pic)->size());
        shown = p.overlay.pic.image();
        // The screen's last pixel belongs to the picture like any other: a press there starts
        // a new frame on it.
        QWindow *window = forms::widgetOf(p.overlay)->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(399, 299));
        // Read between press and release, so these are the values the press alone has set.
        pressedX = p.snap.SelX1;
        pressedY = p.snap.SelY1;
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(399, 299));
        fixture.key(Qt::Key_Escape);
    }));
    // The overlay covers the desktop that was read (here the platform may make it as large as
    // its own screen), and the picture covers it pixel for pixel.
    QVERIFY(overlayRect.contains(QRect(QPoint(0, 0), fixture.desktop.size())));
    // Its border lies just off the screen on every side, at every DPI: one pixel up and to the
    // left, one pixel beyond the last column and row, and the client area is the desktop.
    QCOMPARE(picRect, QRect(-1, -1, 402, 302));
    QCOMPARE(clientRect, QRect(0, 0, 400, 300));
    QCOMPARE(shown.copy(0, 0, 400, 300), fixture.desktop);
    QCOMPARE(pressedX, 399);
    QCOMPARE(pressedY, 299);
}

void CaptureTest::enterTakesExactlyTheMarkedPixels_data()
{
    // The Tabs are sent first, then `keys` and `modifiers` are read in step by index, so both
    // lists need the same length. Modifiers travel as plain ints and are turned back into flags
    // when sent.
    QTest::addColumn<int>("tabs");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("modifiers");
    QTest::addColumn<QRect>("region");
    const int shift = int(Qt::ShiftModifier);
    const int ctrl = int(Qt::ControlModifier);
    QTest::newRow("as laid out") << 0 << QList<int>() << QList<int>() << QRect(5, 4, 38, 38);
    // Only the left edge moves, from 5 to 6, while the right one stays at 42, so the width drops
    // to 37.
    QTest::newRow("corner 0 right")
        << 0 << QList<int>({ Qt::Key_Right }) << QList<int>({ 0 }) << QRect(6, 4, 37, 38);
    QTest::newRow("shift down moves ten")
        << 0 << QList<int>({ Qt::Key_Down }) << QList<int>({ shift }) << QRect(5, 14, 38, 28);
    // With Ctrl the size stays 38 by 38: one step right takes x from 5 to 6, and the Shift step
    // down takes y from 4 to 14.
    QTest::newRow("ctrl moves the whole frame")
        << 0 << QList<int>({ Qt::Key_Right, Qt::Key_Down }) << QList<int>({ ctrl, ctrl | shift })
        << QRect(6, 14, 38, 38);
    QTest::newRow("alt page down") << 0 << QList<int>({ Qt::Key_PageDown })
                                   << QList<int>({ int(Qt::AltModifier) }) << QRect(6, 5, 38, 38);
    // Home goes left and up at once. Three steps of ten and seven of one make 37 pixels, which
    // takes corner 2 from (42, 41) to (5, 4). Both corners then share one pixel, the smallest
    // frame, with a width of 5 - 5 + 1 = 1.
    QList<int> homes(10, Qt::Key_Home);
    QList<int> homeSteps({ shift, shift, shift, 0, 0, 0, 0, 0, 0, 0 });
    QTest::newRow("corner 2 onto corner 1") << 2 << homes << homeSteps << QRect(5, 4, 1, 1);
}

void CaptureTest::enterTakesExactlyTheMarkedPixels()
{
    QFETCH(int, tabs);
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, modifiers);
    QFETCH(QRect, region);
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    QVERIFY(fixture.capture([&] {
        // Corner 0 is current when the overlay comes up, and each Tab goes on to the next, so two
        // Tabs reach corner 2.
        for (int i = 0; i < tabs; ++i)
            fixture.key(Qt::Key_Tab);
        for (int i = 0; i < keys.size(); ++i)
            fixture.key(Qt::Key(keys[i]), Qt::KeyboardModifiers(modifiers[i]));
        fixture.key(Qt::Key_Return);
    }));
    QCOMPARE(p.snap.CaptureAccepted, Snap::True);
    QCOMPARE(pictureOf(p), fixture.desktop.copy(region));
    QCOMPARE(forms::widgetOf(p.main.picS)->size(), region.size());
    // The same width seen from the form's side, in twips: 38 pixels are 570.
    QCOMPARE(p.main.picS.width(), region.width() * 15.0);
    QCOMPARE(p.main.lblAfm.caption(),
        QStringLiteral(" %1 x %2").arg(region.width()).arg(region.height()));
    QVERIFY(!QGuiApplication::overrideCursor());
}

void CaptureTest::firstCapturePreparesTheWindow()
{
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    // Taken before the capture, because the window has to grow in height from 1200 to 4100 twips
    // without moving from its place.
    const double left = p.main.left();
    const double top = p.main.top();
    QVERIFY(fixture.capture([&] { fixture.key(Qt::Key_Return); }));
    QCOMPARE(p.snap.HasPicture, Snap::True);
    QCOMPARE(p.main.width(), 2655.0);
    QCOMPARE(p.main.height(), 4100.0);
    QCOMPARE(p.main.left(), left);
    QCOMPARE(p.main.top(), top);
    QCOMPARE(p.main.windowState(), forms::WindowState::Normal);
    QVERIFY(forms::widgetOf(p.main)->isVisible());
    QVERIFY(
        p.main.cmdSave.isVisible() && p.main.cmdCopy.isVisible() && p.main.Command1.isVisible());
    QVERIFY(!p.main.lbl.isVisible());
    QCOMPARE(p.main.lblAfm.caption(), QStringLiteral(" 38 x 38"));
    // A later capture keeps the size the user gave the window.
    forms::widgetOf(p.main)->resize(300, 400);
    QVERIFY(fixture.capture([&] { fixture.key(Qt::Key_Return); }));
    QCOMPARE(forms::widgetOf(p.main)->size(), QSize(300, 400));
}

void CaptureTest::escapeKeepsTheEarlierPictureScrolledBack()
{
    ProgramFixture fixture(QSize(600, 500));
    fixture.start();
    Program &p = *fixture.program;
    QVERIFY(fixture.capture([&] {
        // Ctrl carries the whole frame, here by 30 * 10 = 300 pixels right and down. After two
        // Tabs the same key without Ctrl moves corner 2 alone by 20 * 10 = 200, so each side grows
        // from 38 to 238.
        for (int i = 0; i < 30; ++i)
            fixture.key(Qt::Key_PageDown, Qt::ShiftModifier | Qt::ControlModifier);
        fixture.key(Qt::Key_Tab);
        fixture.key(Qt::Key_Tab);
        for (int i = 0; i < 20; ++i)
            fixture.key(Qt::Key_PageDown, Qt::ShiftModifier);
        fixture.key(Qt::Key_Return);
    }));
    const QImage first = pictureOf(p);
    QCOMPARE(first.size(), QSize(238, 238));
    // At 238 pixels the picture is wider than the whole 177 pixel window, so the scroll bar has to
    // be there.
    QVERIFY(p.main.HScroll.isVisible());
    // Scroll values are in twips and the picture moves against them: 600 / 15 = 40 pixels to the
    // left and 300 / 15 = 20 up.
    p.main.HScroll.setValue(600);
    p.main.VScroll.setValue(300);
    QCOMPARE(forms::widgetOf(p.main.picS)->pos(), QPoint(-40, -20));
    QVERIFY(fixture.capture([&] { fixture.key(Qt::Key_Escape); }));
    QCOMPARE(p.snap.CaptureAccepted, Snap::False);
    QCOMPARE(pictureOf(p), first);
    // A cancelled run keeps the picture but not the place it was scrolled to: both bars return to
    // zero, and the picture to the origin.
    QCOMPARE(p.main.HScroll.value(), 0);
    QCOMPARE(p.main.VScroll.value(), 0);
    QCOMPARE(forms::widgetOf(p.main.picS)->pos(), QPoint(0, 0));
    QCOMPARE(p.main.windowState(), forms::WindowState::Normal);
}

void CaptureTest::closeRequestOnTheOverlayActsAsEscape()
{
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    // Closing ends the modal loop as a cancelled capture. The form must stay loaded for the next
    // run, and the program must not end, so `ends` stays at zero.
    QVERIFY(fixture.capture([&] { forms::widgetOf(p.overlay)->close(); }));
    QCOMPARE(p.snap.CaptureAccepted, Snap::False);
    QCOMPARE(p.snap.HasPicture, Snap::False);
    QCOMPARE(p.main.windowState(), forms::WindowState::Normal);
    QVERIFY(p.overlay.isLoaded());
    QCOMPARE(fixture.ends, 0);
}

void CaptureTest::helpTextOnF1()
{
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    forms::Control *focusedBefore = nullptr;
    QVERIFY(fixture.capture([&] {
        focusedBefore = p.overlay.activeControl();
        fixture.key(Qt::Key_F1);
        // A failing check returns from the lambda only. Escape would then not be sent, and the
        // overlay would stay up until the fixture's rescue timer closes it.
        QVERIFY(p.overlay.isVisible());
        fixture.key(Qt::Key_Escape);
    }));
    const QString expected
        = QStringLiteral("按住左键拖动光标，抓取当前屏幕上任何您想要的图片\r\n\r\n"
                         "抓取结束，按 ENTER 进行保存\r\n\r\n"
                         "退出，请按 ESC \r\n\r\n");
    QCOMPARE(p.overlay.HelpText, expected);
    // The greeting came first, so the help is box 1. The count is compared before the indexing
    // below, which needs two entries.
    QCOMPARE(fixture.boxes.size(), 2);
    // HelpText keeps its CR LF line ends, while the text that reaches the message box has plain
    // LF.
    QCOMPARE(fixture.boxes[1].text,
        QString(expected).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QCOMPARE(fixture.boxes[1].title, QStringLiteral("Kestrova"));
    QCOMPARE(fixture.boxes[1].style, 0);
    QCOMPARE(focusedBefore, &p.overlay.Node[0]);
    QCOMPARE(p.snap.SelWidth, 38);
}

void CaptureTest::focusedHandleIsGreenAndTabMovesIt()
{
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    QList<QColor> afterActivation;
    QList<QColor> afterTab;
    int curNodeAfterTab = -1;
    QVERIFY(fixture.capture([&] {
        for (int i = 0; i < 4; ++i)
            afterActivation << p.overlay.Node[i].backColor();
        fixture.key(Qt::Key_Tab);
        // CurNode and the green colour have to move together: one Tab takes both from handle 0 to
        // handle 1, and the handle left behind turns blue again.
        curNodeAfterTab = p.overlay.CurNode;
        for (int i = 0; i < 4; ++i)
            afterTab << p.overlay.Node[i].backColor();
        fixture.key(Qt::Key_Escape);
    }));
    const QColor green(0, 255, 0);
    const QColor blue(0, 0, 255);
    QCOMPARE(afterActivation, QList<QColor>({ green, blue, blue, blue }));
    QCOMPARE(curNodeAfterTab, 1);
    QCOMPARE(afterTab, QList<QColor>({ blue, green, blue, blue }));
}

void CaptureTest::selectionBeyondTheDesktopStaysWhite()
{
    ProgramFixture fixture(QSize(200, 150));
    fixture.start();
    Program &p = *fixture.program;
    QVERIFY(fixture.capture([&] {
        // Corner 0 goes 25 pixels off the screen to the left and above.
        for (int i = 0; i < 3; ++i)
            fixture.key(Qt::Key_Home, Qt::ShiftModifier);
        fixture.key(Qt::Key_Return);
    }));
    const QRect region(p.snap.SelX1, p.snap.SelY1, p.snap.SelWidth, p.snap.SelHeight);
    // Three steps of ten take corner 0 from (5, 4) to (-25, -26), while corner 2 stays at (42,
    // 41). The width is 42 + 25 + 1 = 68 and the height 41 + 26 + 1 = 68.
    QCOMPARE(region, QRect(-25, -26, 68, 68));
    const QImage picture = pictureOf(p);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Picture pixel (0, 0) is screen point (-25, -26), so the desktop starts at picture
            // pixel (25, 26). The bounds are tested before pixel() is called, as it takes only
            // points inside the image.
            const QPoint screen(region.x() + x, region.y() + y);
            const QRgb expected = fixture.desktop.rect().contains(screen)
                ? fixture.desktop.pixel(screen)
                : qRgb(255, 255, 255);
            QCOMPARE(picture.pixel(x, y), expected);
        }
    }
}

void CaptureTest::selectionTooLargeLeavesThePreviousPicture()
{
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    QVERIFY(fixture.capture([&] { fixture.key(Qt::Key_Return); }));
    const QImage before = pictureOf(p);
    const QSize windowBefore = forms::widgetOf(p.main)->size();
    QVERIFY(fixture.capture([&] {
        // Far beyond anything a picture can hold: two million pixels each way.
        p.snap.SelX2 = 2000000;
        p.snap.SelY2 = 2000000;
        // The corners were set directly and not by a key, so the frame is placed here by hand
        // before Enter.
        p.overlay.PlaceFrame();
        fixture.key(Qt::Key_Return);
    }));
    // Enter did close the overlay, yet picture, caption and window size are still those of the
    // first capture.
    QCOMPARE(pictureOf(p), before);
    QCOMPARE(forms::widgetOf(p.main.picS)->size(), before.size());
    QCOMPARE(p.main.lblAfm.caption(), QStringLiteral(" 38 x 38"));
    QCOMPARE(forms::widgetOf(p.main)->size(), windowBefore);
    // overrideCursor() is null when no override is in force, so a run that yields no picture has
    // to restore the cursor too.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void CaptureTest::compactSizeGuardOnlyForTheUnshownWindow_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("fires");
    // Width and height both have to match exactly for the guard to fire; one twip more in either
    // stops it.
    QTest::newRow("compact") << 2655.0 << 1200.0 << true;
    QTest::newRow("one twip higher") << 2655.0 << 1201.0 << false;
    QTest::newRow("one twip wider") << 2656.0 << 1200.0 << false;
}

void CaptureTest::compactSizeGuardOnlyForTheUnshownWindow()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(bool, fires);
    // The forms are built without a fixture, so load() can be called alone at a size chosen here.
    // The overlay is handed the other two, so it is declared last and destroyed first.
    Snap snap;
    frmSnap main(snap);
    frmFullScr overlay(snap, main);
    // Only a minimised window escapes the resize rule, so it can stand at any size.
    main.setWindowState(forms::WindowState::Minimized);
    main.move(0, 0, width, height);
    // Set beforehand so that the guard's effect shows: when it fires, this goes back to False and
    // the minimised window to Normal.
    snap.CaptureAccepted = Snap::True;
    overlay.load();
    QCOMPARE(main.windowState() == forms::WindowState::Normal, fires);
    QCOMPARE(snap.CaptureAccepted, fires ? Snap::False : Snap::True);
    // The rest of the load step runs either way.
    QCOMPARE(snap.SelWidth, 38);
}

void CaptureTest::keyMoveRepaintsOnlyWhatChanged()
{
    ProgramFixture fixture(QSize(1600, 1200));
    fixture.start();
    Program &p = *fixture.program;
    PaintMeter meter;
    qint64 afterKey = -1;
    QVERIFY(fixture.capture([&] {
        // Gives the overlay's first full paint time to finish before the filter goes in; otherwise
        // it would count towards the area.
        QTest::qWait(50);
        forms::contentWidgetOf(p.overlay.pic)->installEventFilter(&meter);
        fixture.key(Qt::Key_Right, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QTest::qWait(50);
        // Read before Escape, so that nothing painted while the overlay closes is counted.
        afterKey = meter.area;
        forms::contentWidgetOf(p.overlay.pic)->removeEventFilter(&meter);
        fixture.key(Qt::Key_Escape);
    }));
    // The old and new outlines, handles and readout: a few thousand pixels of 1.9 million.
    QVERIFY2(afterKey > 0 && afterKey < 20000, qPrintable(QString::number(afterKey)));
}

void CaptureTest::secondCaptureStartsFromTheLastSelection()
{
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    QVERIFY(fixture.capture([&] {
        // Tab makes corner 1 current, and the Shift step takes the right edge from 42 to 52, so
        // the width becomes 48. Escape gives up the picture but keeps this selection and the
        // current corner.
        fixture.key(Qt::Key_Tab);
        fixture.key(Qt::Key_Right, Qt::ShiftModifier);
        fixture.key(Qt::Key_Escape);
    }));
    int curNode = -1;
    QRect frame;
    QVERIFY(fixture.capture([&] {
        // Read before any key is sent, so these values are what the second capture came up with.
        curNode = p.overlay.CurNode;
        frame = p.overlay.shpBox.pixelRect();
        fixture.key(Qt::Key_Escape);
    }));
    QCOMPARE(curNode, 1);
    QCOMPARE(frame, QRect(5, 4, 48, 38));
    QCOMPARE(p.overlay.Node[1].backColor(), QColor(0, 255, 0));
}

QTEST_MAIN(CaptureTest)
#include "capture_test.moc"
