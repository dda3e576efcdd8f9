#include "ProgramFixture.h"
#include "WindowMouse.h"
#include "forms/TestingWidgets.h"
#include "support/PaintMeter.h"

#include "forms/Screen.h"
#include "forms/ScreenPart.h"
#include "main_window/frmSnap.h"
#include "overlay/frmFullScr.h"
#include "platform/Desktop.h"
#include "platform/ImageScreenSource.h"
#include "platform/ScreenSource.h"
#include "snap/Snap.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace {

QImage pictureOf(const Program &program) { return program.main.picS.picture(); }

// A screen that cannot be read, as a Wayland session without screen copy or portal is: either
// it has no size at all, or every read fails; each time it says why (or says nothing).
class UnreadableScreen : public platform::ScreenSource
{
public:
    UnreadableScreen(QSize size, QString reason)
        : m_size(size)
        , m_reason(std::move(reason))
    {
    }
    QRect geometry() override { return QRect(QPoint(0, 0), m_size); }
    bool read(const QRect &, QImage &target, QPoint) override
    {
        // Whatever a failing read leaves behind must not become a picture.
        target.fill(Qt::black);
        return false;
    }
    QString failure() const override { return m_reason; }

private:
    QSize m_size;
    QString m_reason;
};

} // namespace

class CaptureTest : public QObject
{
    Q_OBJECT

private slots:
    void startUpRunTakesNothingAndLaysOutTheFirstSelection();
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
    void sameSizeCaptureIsMadeInThePicturesMemory_data();
    void sameSizeCaptureIsMadeInThePicturesMemory();
    void pictureHeldElsewhereKeepsItsPixels();
    void wholeScreenPictureKeepsTheFrozenDesktopsMemory_data();
    void wholeScreenPictureKeepsTheFrozenDesktopsMemory();
    void unreadableDesktopIsReportedAndThePictureStays_data();
    void unreadableDesktopIsReportedAndThePictureStays();
    void unreadableDesktopAtStartUpShowsNoBox();
    void partOnAnotherOutputShowsAndHandsOnInput();
    void partShowsOnePicturePixelOnEachDevicePixel();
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
    QVERIFY(!store || store->size().isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());
    // The first selection comes from the frame's design rectangle.
    QCOMPARE(p.snap.SelX1, 5);
    QCOMPARE(p.snap.SelY1, 4);
    QCOMPARE(p.snap.SelX2, 42);
    QCOMPARE(p.snap.SelY2, 41);
    QCOMPARE(p.snap.SelWidth, 38);
    QCOMPARE(p.snap.SelHeight, 38);
    const QPoint handles[] = { { 0, -1 }, { 37, -1 }, { 37, 36 }, { 0, 36 } };
    for (int index = 0; index < 4; ++index)
        QCOMPARE(forms::widgetOf(p.overlay.Node[index])->pos(), handles[index]);
    QCOMPARE(forms::widgetOf(p.overlay.lblSize)->pos(), QPoint(47, 46));
    QCOMPARE(p.overlay.lblSize.caption(), QStringLiteral(" 38 x 38 "));
    QCOMPARE(p.overlay.shpBox.pixelRect(), QRect(5, 4, 38, 38));
    QCOMPARE(p.overlay.CurNode, 0);
    QVERIFY(p.overlay.HelpText.endsWith(QStringLiteral("退出，请按 ESC \r\n\r\n")));
}

void CaptureTest::overlayCoversTheDesktopWithItsPixels_data()
{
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
    QTest::addColumn<int>("tabs");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("modifiers");
    QTest::addColumn<QRect>("region");
    const int shift = int(Qt::ShiftModifier);
    const int ctrl = int(Qt::ControlModifier);
    QTest::newRow("as laid out") << 0 << QList<int>() << QList<int>() << QRect(5, 4, 38, 38);
    QTest::newRow("corner 0 right")
        << 0 << QList<int>({ Qt::Key_Right }) << QList<int>({ 0 }) << QRect(6, 4, 37, 38);
    QTest::newRow("shift down moves ten")
        << 0 << QList<int>({ Qt::Key_Down }) << QList<int>({ shift }) << QRect(5, 14, 38, 28);
    QTest::newRow("ctrl moves the whole frame")
        << 0 << QList<int>({ Qt::Key_Right, Qt::Key_Down }) << QList<int>({ ctrl, ctrl | shift })
        << QRect(6, 14, 38, 38);
    QTest::newRow("alt page down") << 0 << QList<int>({ Qt::Key_PageDown })
                                   << QList<int>({ int(Qt::AltModifier) }) << QRect(6, 5, 38, 38);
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
        for (int i = 0; i < tabs; ++i)
            fixture.key(Qt::Key_Tab);
        for (int i = 0; i < keys.size(); ++i)
            fixture.key(Qt::Key(keys[i]), Qt::KeyboardModifiers(modifiers[i]));
        fixture.key(Qt::Key_Return);
    }));
    QCOMPARE(p.snap.CaptureAccepted, Snap::True);
    QCOMPARE(pictureOf(p), fixture.desktop.copy(region));
    QCOMPARE(forms::widgetOf(p.main.picS)->size(), region.size());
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
    QVERIFY(p.main.HScroll.isVisible());
    p.main.HScroll.setValue(600);
    p.main.VScroll.setValue(300);
    QCOMPARE(forms::widgetOf(p.main.picS)->pos(), QPoint(-40, -20));
    QVERIFY(fixture.capture([&] { fixture.key(Qt::Key_Escape); }));
    QCOMPARE(p.snap.CaptureAccepted, Snap::False);
    QCOMPARE(pictureOf(p), first);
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
        QVERIFY(p.overlay.isVisible());
        fixture.key(Qt::Key_Escape);
    }));
    const QString expected
        = QStringLiteral("按住左键拖动光标，抓取当前屏幕上任何您想要的图片\r\n\r\n"
                         "抓取结束，按 ENTER 进行保存\r\n\r\n"
                         "退出，请按 ESC \r\n\r\n");
    QCOMPARE(p.overlay.HelpText, expected);
    QCOMPARE(fixture.boxes.size(), 2);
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
    QCOMPARE(region, QRect(-25, -26, 68, 68));
    const QImage picture = pictureOf(p);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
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
        p.overlay.PlaceFrame();
        fixture.key(Qt::Key_Return);
    }));
    QCOMPARE(pictureOf(p), before);
    QCOMPARE(forms::widgetOf(p.main.picS)->size(), before.size());
    QCOMPARE(p.main.lblAfm.caption(), QStringLiteral(" 38 x 38"));
    QCOMPARE(forms::widgetOf(p.main)->size(), windowBefore);
    QVERIFY(!QGuiApplication::overrideCursor());
}

void CaptureTest::compactSizeGuardOnlyForTheUnshownWindow_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("fires");
    QTest::newRow("compact") << 2655.0 << 1200.0 << true;
    QTest::newRow("one twip higher") << 2655.0 << 1201.0 << false;
    QTest::newRow("one twip wider") << 2656.0 << 1200.0 << false;
}

void CaptureTest::compactSizeGuardOnlyForTheUnshownWindow()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(bool, fires);
    Snap snap;
    frmSnap main(snap);
    frmFullScr overlay(snap, main);
    // Only a minimised window escapes the resize rule, so it can stand at any size.
    main.setWindowState(forms::WindowState::Minimized);
    main.move(0, 0, width, height);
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
        QTest::qWait(50);
        forms::contentWidgetOf(p.overlay.pic)->installEventFilter(&meter);
        fixture.key(Qt::Key_Right, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QTest::qWait(50);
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
        fixture.key(Qt::Key_Tab);
        fixture.key(Qt::Key_Right, Qt::ShiftModifier);
        fixture.key(Qt::Key_Escape);
    }));
    int curNode = -1;
    QRect frame;
    QVERIFY(fixture.capture([&] {
        curNode = p.overlay.CurNode;
        frame = p.overlay.shpBox.pixelRect();
        fixture.key(Qt::Key_Escape);
    }));
    QCOMPARE(curNode, 1);
    QCOMPARE(frame, QRect(5, 4, 48, 38));
    QCOMPARE(p.overlay.Node[1].backColor(), QColor(0, 255, 0));
}

void CaptureTest::sameSizeCaptureIsMadeInThePicturesMemory_data()
{
    QTest::addColumn<bool>("previewOpen");
    QTest::newRow("preview closed") << false;
    QTest::newRow("preview open at Start") << true;
}

void CaptureTest::sameSizeCaptureIsMadeInThePicturesMemory()
{
    QFETCH(bool, previewOpen);
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    QVERIFY(fixture.capture([&] { fixture.key(Qt::Key_Return); }));
    const auto memory = reinterpret_cast<quintptr>(pictureOf(p).constBits());
    if (previewOpen)
        p.preview.picS_DblClick();
    QVERIFY(fixture.capture([&] {
        fixture.key(Qt::Key_Right, Qt::ControlModifier);
        fixture.key(Qt::Key_Return);
    }));
    QCOMPARE(pictureOf(p), fixture.desktop.copy(6, 4, 38, 38));
    // Nothing else held the first picture, so the second one took its place: no copy of it was
    // made, and no second picture's worth of memory was needed.
    QCOMPARE(reinterpret_cast<quintptr>(pictureOf(p).constBits()), memory);
}

void CaptureTest::pictureHeldElsewhereKeepsItsPixels()
{
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    QVERIFY(fixture.capture([&] { fixture.key(Qt::Key_Return); }));
    // As the clipboard holds a copied picture.
    const QImage held = pictureOf(p);
    QVERIFY(fixture.capture([&] {
        fixture.key(Qt::Key_Right, Qt::ControlModifier);
        fixture.key(Qt::Key_Return);
    }));
    QCOMPARE(held, fixture.desktop.copy(5, 4, 38, 38));
    QCOMPARE(pictureOf(p), fixture.desktop.copy(6, 4, 38, 38));
}

void CaptureTest::wholeScreenPictureKeepsTheFrozenDesktopsMemory_data()
{
    // The keys that end the capture after a whole-screen one, whose frame comes up on the whole
    // screen again, and what that capture takes (none: it keeps the earlier picture).
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QRect>("taken");
    QTest::newRow("escape") << QList<int>({ Qt::Key_Escape }) << QRect();
    QTest::newRow("enter, the whole screen again")
        << QList<int>({ Qt::Key_Return }) << QRect(0, 0, 400, 300);
    QTest::newRow("enter, a part")
        << QList<int>({ Qt::Key_Right, Qt::Key_Return }) << QRect(1, 0, 399, 300);
}

void CaptureTest::wholeScreenPictureKeepsTheFrozenDesktopsMemory()
{
    QFETCH(QList<int>, keys);
    QFETCH(QRect, taken);
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    const QRect screen(QPoint(0, 0), fixture.desktop.size());
    const auto selection
        = [&] { return QRect(p.snap.SelX1, p.snap.SelY1, p.snap.SelWidth, p.snap.SelHeight); };
    quintptr frozen = 0;
    QVERIFY(fixture.capture([&] {
        frozen = reinterpret_cast<quintptr>(p.overlay.pic.image().constBits());
        // The frame reaches one pixel beyond the point the drag started at.
        WindowMouse mouse(forms::widgetOf(p.overlay));
        mouse.press(screen.bottomRight() - QPoint(1, 1));
        mouse.wait(30);
        mouse.move(screen.center());
        mouse.wait(30);
        mouse.move(screen.topLeft());
        mouse.wait(30);
        mouse.release(screen.topLeft());
        fixture.key(Qt::Key_Return);
    }));
    QCOMPARE(selection(), screen);
    QCOMPARE(pictureOf(p), fixture.desktop);
    // The picture is the frozen desktop itself: no copy of it was made.
    QCOMPARE(reinterpret_cast<quintptr>(pictureOf(p).constBits()), frozen);
    const QImage held = pictureOf(p);

    // The next grab must not land in the memory the picture took.
    const QImage next = fixture.desktop.mirrored(true, true);
    platform::installScreenSource(std::make_unique<platform::ImageScreenSource>(next));
    QImage shown;
    QVERIFY(fixture.capture([&] {
        shown = p.overlay.pic.image().copy(screen);
        for (int key : keys)
            fixture.key(Qt::Key(key));
    }));
    QCOMPARE(shown, next);
    QCOMPARE(held, fixture.desktop);
    if (taken.isNull()) {
        QCOMPARE(pictureOf(p), fixture.desktop);
    } else {
        QCOMPARE(selection(), taken);
        QCOMPARE(pictureOf(p), next.copy(taken));
    }

    // And the capture after that still takes exact pixels.
    QVERIFY(fixture.capture([&] {
        fixture.key(Qt::Key_Right);
        fixture.key(Qt::Key_Return);
    }));
    QVERIFY(screen.contains(selection()));
    QCOMPARE(pictureOf(p), next.copy(selection()));
}

void CaptureTest::unreadableDesktopIsReportedAndThePictureStays_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("shownReason");
    const QString refused = QStringLiteral("混成器拒绝了屏幕复制。");
    QTest::newRow("every read fails") << QSize(400, 300) << refused << refused;
    QTest::newRow("no screen at all") << QSize() << refused << refused;
    QTest::newRow("no reason given")
        << QSize(400, 300) << QString() << QStringLiteral("屏幕没有给出原因。");
}

void CaptureTest::unreadableDesktopIsReportedAndThePictureStays()
{
    QFETCH(QSize, size);
    QFETCH(QString, reason);
    QFETCH(QString, shownReason);
    ProgramFixture fixture(QSize(600, 500));
    fixture.start();
    Program &p = *fixture.program;
    QVERIFY(fixture.capture([&] {
        fixture.key(Qt::Key_Right, Qt::ShiftModifier);
        fixture.key(Qt::Key_Return);
    }));
    const QImage first = pictureOf(p);
    const QString caption = p.main.lblAfm.caption();
    const QSize windowSize = forms::widgetOf(p.main)->size();
    const qsizetype boxesBefore = fixture.boxes.size();

    platform::installScreenSource(std::make_unique<UnreadableScreen>(size, reason));
    bool overlayShown = false;
    // The run must end without the overlay: capture() reports false for a run it never saw.
    QVERIFY(!fixture.capture([&] {
        overlayShown = true;
        fixture.key(Qt::Key_Return);
    }));
    QVERIFY(!overlayShown);
    QVERIFY(!p.overlay.isVisible());
    QCOMPARE(fixture.boxes.size(), boxesBefore + 1);
    const forms::MessageBoxRequest &box = fixture.boxes.last();
    QCOMPARE(box.title, QStringLiteral("Kestrova"));
    QCOMPARE(box.style, forms::vbOKOnly);
    QCOMPARE(box.text, QStringLiteral("无法读取桌面，没有截取任何图片。\n\n") + shownReason);
    // As after ESC: the window is back, the picture and its size text are the earlier ones.
    QCOMPARE(p.snap.CaptureAccepted, Snap::False);
    QCOMPARE(p.main.windowState(), forms::WindowState::Normal);
    QVERIFY(forms::widgetOf(p.main)->isVisible());
    QCOMPARE(pictureOf(p), first);
    QCOMPARE(p.main.lblAfm.caption(), caption);
    QCOMPARE(forms::widgetOf(p.main)->size(), windowSize);
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(!p.capture.isRunning());

    // Once the screen can be read again, captures work as before.
    platform::installScreenSource(std::make_unique<platform::ImageScreenSource>(fixture.desktop));
    QVERIFY(fixture.capture([&] { fixture.key(Qt::Key_Return); }));
    QCOMPARE(pictureOf(p), fixture.desktop.copy(QRect(15, 4, 28, 38)));
}

void CaptureTest::unreadableDesktopAtStartUpShowsNoBox()
{
    ProgramFixture fixture;
    platform::installScreenSource(
        std::make_unique<UnreadableScreen>(QSize(400, 300), QStringLiteral("不行")));
    fixture.start();
    Program &p = *fixture.program;
    // The greeting only: the start-up run takes no picture, readable desktop or not.
    QCOMPARE(fixture.boxes.size(), 1);
    QVERIFY(forms::widgetOf(p.main)->isVisible());
    QCOMPARE(p.main.windowState(), forms::WindowState::Normal);
    QCOMPARE(p.snap.HasPicture, Snap::False);
}

void CaptureTest::partOnAnotherOutputShowsAndHandsOnInput()
{
    // Where each output needs a window of its own, a part shows the overlay's picture from a
    // point of the desktop on, and what the user does on it reaches the overlay's controls at
    // the same desktop pixels. Here one part shows the desktop from (200, 100) on.
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    QImage shown;
    QVERIFY(fixture.capture([&] {
        forms::ScreenPart part(p.overlay, forms::widgetOf(p.overlay.pic));
        // pic stands one pixel up and to the left of the desktop's corner.
        part.showOn(QGuiApplication::primaryScreen(), QPoint(201, 101));
        QVERIFY(QTest::qWaitForWindowExposed(&part));
        shown = part.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QTest::mousePress(&part, Qt::LeftButton, Qt::NoModifier, QPoint(50, 40));
        QTest::mouseMove(&part, QPoint(80, 60));
        QTest::mouseMove(&part, QPoint(100, 80));
        QTest::mouseRelease(&part, Qt::LeftButton, Qt::NoModifier, QPoint(100, 80));
        QTest::keyClick(&part, Qt::Key_Return);
        part.hidePart();
    }));
    QCOMPARE(shown.copy(0, 0, 150, 150), fixture.desktop.copy(200, 100, 150, 150));
    QCOMPARE(p.snap.CaptureAccepted, Snap::True);
    QCOMPARE(pictureOf(p), fixture.desktop.copy(QRect(250, 140, 51, 41)));
}

void CaptureTest::partShowsOnePicturePixelOnEachDevicePixel()
{
    // Qt scales a window by its output's device pixel ratio even with its own scaling switched
    // off; a part still shows each picture pixel on one device pixel, and the pointer, which
    // comes in logical pixels, marks in picture pixels. The test also runs on a screen of ratio
    // 2, where the same desktop pixels as on the plain screen are marked.
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    const int ratio = qRound(QGuiApplication::primaryScreen()->devicePixelRatio());
    QImage shown;
    QVERIFY(fixture.capture([&] {
        forms::ScreenPart part(p.overlay, forms::widgetOf(p.overlay.pic));
        part.showOn(QGuiApplication::primaryScreen(), QPoint(201, 101));
        QVERIFY(QTest::qWaitForWindowExposed(&part));
        shown = part.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Counted in device pixels from here on.
        shown.setDevicePixelRatio(1);
        QTest::mousePress(&part, Qt::LeftButton, Qt::NoModifier, QPoint(50, 40) / ratio);
        QTest::mouseMove(&part, QPoint(80, 60) / ratio);
        QTest::mouseMove(&part, QPoint(100, 80) / ratio);
        QTest::mouseRelease(&part, Qt::LeftButton, Qt::NoModifier, QPoint(100, 80) / ratio);
        QTest::keyClick(&part, Qt::Key_Return);
        part.hidePart();
    }));
    QCOMPARE(shown.size(), QGuiApplication::primaryScreen()->geometry().size() * ratio);
    QCOMPARE(shown.copy(0, 0, 150, 150), fixture.desktop.copy(200, 100, 150, 150));
    QCOMPARE(p.snap.CaptureAccepted, Snap::True);
    QCOMPARE(pictureOf(p), fixture.desktop.copy(QRect(250, 140, 51, 41)));
}

QTEST_MAIN(CaptureTest)
#include "capture_test.moc"
