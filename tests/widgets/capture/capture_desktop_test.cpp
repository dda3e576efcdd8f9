#include "ProgramFixture.h"
#include "UnreadableScreen.h"
#include "WindowMouse.h"
#include "forms/TestingWidgets.h"

#include "platform/screen/Desktop.h"
#include "platform/screen/ImageScreenSource.h"
#include "snap/Snap.h"

#include <QGuiApplication>
#include <QTest>

namespace {

QImage pictureOf(const Program &program) { return program.main.picS.picture(); }

} // namespace

// What a capture does with the desktop it reads: which memory the picture's pixels end up in, and
// a desktop that cannot be read.
class CaptureDesktopTest : public QObject
{
    Q_OBJECT

private slots:
    void sameSizeCaptureIsMadeInThePicturesMemory_data();
    void sameSizeCaptureIsMadeInThePicturesMemory();
    void pictureHeldElsewhereKeepsItsPixels();
    void wholeScreenPictureKeepsTheFrozenDesktopsMemory_data();
    void wholeScreenPictureKeepsTheFrozenDesktopsMemory();
    void unreadableDesktopIsReportedAndThePictureStays_data();
    void unreadableDesktopIsReportedAndThePictureStays();
    void unreadableDesktopAtStartUpShowsNoBox();
};

void CaptureDesktopTest::sameSizeCaptureIsMadeInThePicturesMemory_data()
{
    QTest::addColumn<bool>("previewOpen");
    QTest::newRow("preview closed") << false;
    QTest::newRow("preview open at Start") << true;
}

void CaptureDesktopTest::sameSizeCaptureIsMadeInThePicturesMemory()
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

void CaptureDesktopTest::pictureHeldElsewhereKeepsItsPixels()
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

void CaptureDesktopTest::wholeScreenPictureKeepsTheFrozenDesktopsMemory_data()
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

void CaptureDesktopTest::wholeScreenPictureKeepsTheFrozenDesktopsMemory()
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
    // Where the second frozen desktop lies, without holding it (a holder would make it copied).
    quintptr frozenAgain = 0;
    qsizetype rowBytes = 0;
    QVERIFY(fixture.capture([&] {
        frozenAgain = reinterpret_cast<quintptr>(p.overlay.pic.image().constBits());
        rowBytes = p.overlay.pic.image().bytesPerLine();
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
        // Most of the screen is taken in the frozen desktop's own memory, not copied.
        QCOMPARE(reinterpret_cast<quintptr>(pictureOf(p).constBits()),
            frozenAgain + quintptr(taken.top() * rowBytes + taken.left() * 4));
    }

    // And the capture after that still takes exact pixels.
    QVERIFY(fixture.capture([&] {
        fixture.key(Qt::Key_Right);
        fixture.key(Qt::Key_Return);
    }));
    QVERIFY(screen.contains(selection()));
    QCOMPARE(pictureOf(p), next.copy(selection()));
}

void CaptureDesktopTest::unreadableDesktopIsReportedAndThePictureStays_data()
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

void CaptureDesktopTest::unreadableDesktopIsReportedAndThePictureStays()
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

void CaptureDesktopTest::unreadableDesktopAtStartUpShowsNoBox()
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

QTEST_MAIN(CaptureDesktopTest)
#include "capture_desktop_test.moc"
