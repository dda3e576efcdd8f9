/*
 * Drives the program through a fixture and checks its preview window: when it opens, what closes
 * it and how large it becomes. Each test starts a fixture of its own and takes a region of the
 * desktop before it double-clicks the main window's picture, so no window or picture carries over
 * from one test to the next. Where a test asks which windows are left, settle() runs first,
 * because a closed form may be deleted later than the handler that closed it. Sizes are compared
 * in twips on the form and in pixels on the widget beneath it.
 */
#include "ProgramFixture.h"
#include "ScriptedDialog.h"
#include "SelectionKeys.h"
#include "WindowMouse.h"
#include "forms/TestingWidgets.h"

#include "forms/Colors.h"
#include "forms/WholeNumbers.h"

#include <QtTest>

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>

namespace {

const QRect smallRegion(30, 20, 120, 90);

// A desktop that holds every picture size the preview must fit.
constexpr QSize bigDesktop(1400, 1100);

// Sends the widget a ready-made double-click, so Qt's timing of two presses plays no part here. It
// does not report whether a preview came up; it may also be called while one is open.
void openPreview(Program &program)
{
    QTest::mouseDClick(
        forms::contentWidgetOf(program.main.picS), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

// Lets deferred deletions happen, as the event loop would after the handler has returned.
void settle()
{
    // processEvents() alone may leave objects given to deleteLater() alive, so their deletion
    // events are sent explicitly, here for all receivers. The events that the deletions leave
    // behind are handled afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Searches all top-level windows rather than asking the program, so a second preview, or one the
// program has lost track of, is found too. A hidden window is not listed, so an empty list does
// not prove that the form was deleted.
QList<QWidget *> visiblePreviews()
{
    QList<QWidget *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("Attributes1") && widget->isVisible())
            found.append(widget);
    }
    return found;
}

// What the user does while the preview is open. A new value needs a row in
// closesOrStaysOpen_data() and a case in the switch of closesOrStaysOpen(), which has no default.
enum class Action {
    Start,
    Save,
    CancelledSave,
    PictureDoubleClick,
    CloseBox,
    Copy,
    Escape,
    OtherKey
};

} // namespace

class PreviewTest : public QObject
{
    Q_OBJECT

private slots:
    void opensOnceOnDoubleClick();
    void quickPairOfPressesIsOneDoubleClick();
    void closesOrStaysOpen_data();
    void closesOrStaysOpen();
    void reopensSizedForTheNewPicture();
    void sizesWindowAndPicture_data();
    void sizesWindowAndPicture();
};

void PreviewTest::opensOnceOnDoubleClick()
{
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    QVERIFY(SelectionKeys::take(fixture, smallRegion));
    QVERIFY(!p.preview.isOpen());

    openPreview(p);
    QVERIFY(p.preview.isOpen());
    // The address serves as the form's identity: after the second double-click the same address
    // must come back.
    Attributes1 *first = &p.preview.form();
    QWidget *window = forms::widgetOf(*first);
    QVERIFY(window->isVisible());
    // Modeless and without an owner: the main window stays usable beside it.
    QCOMPARE(window->windowModality(), Qt::NonModal);
    QCOMPARE(window->parentWidget(), nullptr);
    const QRect placed = window->geometry();
    const double width = first->width();

    openPreview(p);
    // Lets a form that was replaced and marked for deletion disappear, so that the list below
    // holds what would really remain on the screen.
    settle();
    QCOMPARE(&p.preview.form(), first);
    QCOMPARE(visiblePreviews(), QList<QWidget *> { window });
    QCOMPARE(window->geometry(), placed);
    QCOMPARE(first->width(), width);
}

void PreviewTest::quickPairOfPressesIsOneDoubleClick()
{
    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    QVERIFY(SelectionKeys::take(fixture, smallRegion));
    int doubleClicks = 0;
    QObject::connect(&p.main.picS, &forms::PictureBox::doubleClicked, &p.main,
        [&doubleClicks] { ++doubleClicks; });
    {
        // Through the window system's path, where Qt itself tells the double-click.
        WindowMouse mouse(forms::contentWidgetOf(p.main.picS));
        mouse.click({ 3, 3 });
        // The pause is well below Qt's usual double-click interval of 400 ms, and both clicks hit
        // the same point, so Qt joins them into one double-click.
        mouse.wait(100);
        mouse.click({ 3, 3 });
    }
    settle();
    QCOMPARE(doubleClicks, 1);
    QVERIFY(p.preview.isOpen());
    QCOMPARE(visiblePreviews().size(), 1);
}

void PreviewTest::closesOrStaysOpen_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("staysOpen");

    QTest::newRow("Start") << Action::Start << false;
    QTest::newRow("Save") << Action::Save << false;
    QTest::newRow("cancelled Save") << Action::CancelledSave << false;
    QTest::newRow("double-click on its picture") << Action::PictureDoubleClick << false;
    QTest::newRow("its close box") << Action::CloseBox << false;
    QTest::newRow("Copy") << Action::Copy << true;
    QTest::newRow("ESC on the preview") << Action::Escape << false;
    QTest::newRow("another key on the preview") << Action::OtherKey << true;
}

void PreviewTest::closesOrStaysOpen()
{
    QFETCH(Action, action);
    QFETCH(bool, staysOpen);

    ProgramFixture fixture;
    fixture.start();
    Program &p = *fixture.program;
    QVERIFY(SelectionKeys::take(fixture, smallRegion));
    openPreview(p);
    QVERIFY(p.preview.isOpen());
    // The pointer turns null when the form is destroyed, which tells unloading from hiding. After
    // the action it may be null, so from then on it is only tested, not followed.
    const QPointer<Attributes1> preview = &p.preview.form();

    QTemporaryDir folder;
    ScriptedDialog dialog;
    if (action == Action::Save)
        dialog.accept(folder.filePath(QStringLiteral("picture.bmp")));
    else
        dialog.cancel();
    // Starts as true so that the check fails if the dialog never comes up and the callback never
    // runs; the flag for the overlay works the same way.
    bool openWhileDialogShown = true;
    dialog.whileShown = [&] { openWhileDialogShown = p.preview.isOpen(); };
    bool openWhileOverlayShown = true;

    switch (action) {
    case Action::Start:
        QVERIFY(fixture.capture([&] {
            openWhileOverlayShown = p.preview.isOpen();
            fixture.key(Qt::Key_Escape);
        }));
        // Closed before the desktop is read, so that it is never in the picture.
        QVERIFY(!openWhileOverlayShown);
        break;
    // Both rows press the same button and differ only in the dialog's scripted answer, so the
    // preview has to close whatever the user answers.
    case Action::Save:
    case Action::CancelledSave:
        QTest::mouseClick(forms::widgetOf(p.main.cmdSave), Qt::LeftButton);
        // Closed before the dialog comes up.
        QVERIFY(!openWhileDialogShown);
        break;
    case Action::PictureDoubleClick:
        QTest::mouseDClick(
            forms::widgetOf(preview->picture1), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        break;
    case Action::CloseBox:
        // The window system's close request, as the title bar's close box sends it.
        forms::widgetOf(*preview)->close();
        break;
    case Action::Copy:
        QTest::mouseClick(forms::widgetOf(p.main.cmdCopy), Qt::LeftButton);
        break;
    case Action::Escape:
        // The key goes to the native window's handle, not to a chosen child, so Qt delivers it
        // within the preview as it would a real key press.
        QTest::keyClick(forms::widgetOf(*preview)->windowHandle(), Qt::Key_Escape);
        break;
    case Action::OtherKey:
        QTest::keyClick(forms::widgetOf(*preview)->windowHandle(), Qt::Key_A);
        break;
    }
    settle();

    QCOMPARE(p.preview.isOpen(), staysOpen);
    // Closed means unloaded, not hidden: the window is gone.
    QCOMPARE(!preview.isNull(), staysOpen);
    QCOMPARE(visiblePreviews().size(), staysOpen ? 1 : 0);
    QCOMPARE(fixture.boxes.size(), 1);
}

void PreviewTest::reopensSizedForTheNewPicture()
{
    ProgramFixture fixture(bigDesktop);
    fixture.start();
    Program &p = *fixture.program;
    QVERIFY(SelectionKeys::take(fixture, QRect(0, 0, 1024, 768)));
    openPreview(p);
    QVERIFY(p.preview.form().picture1.stretch());

    // Taking a new region is enough to close the open preview, so the form is fetched again after
    // reopening instead of keeping a reference to the first one.
    QVERIFY(SelectionKeys::take(fixture, QRect(7, 9, 33, 33)));
    QVERIFY(!p.preview.isOpen());
    openPreview(p);
    QVERIFY(p.preview.isOpen());
    Attributes1 &preview = p.preview.form();
    QCOMPARE(preview.picture1.picture(), fixture.desktop.copy(7, 9, 33, 33));
    QVERIFY(!preview.picture1.stretch());
    // 33 pixels are 495 twips; with the window's 100 across and 350 down that gives 595 by 845.
    QCOMPARE(preview.width(), 595.0);
    QCOMPARE(preview.height(), 845.0);
}

// Each shrinking step multiplies both sides by 0.9. 1024 x 768 pixels are 15360 x 11520 twips, and
// three steps give 11197.44 x 8398.08. Divided by 15 that is 746.50 x 559.87 (746.496 before
// rounding to two places), hence a client area of 746 x 560.
void PreviewTest::sizesWindowAndPicture_data()
{
    QTest::addColumn<QRect>("region");
    QTest::addColumn<double>("pictureWidth");
    QTest::addColumn<double>("pictureHeight");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QSize>("client");

    // At 15 twips per pixel; the window's client area is the picture area, rounded to pixels.
    QTest::newRow("1024 x 768 shrinks three steps")
        << QRect(0, 0, 1024, 768) << 11197.44 << 8398.08 << true << QSize(746, 560);
    // Five steps would give 11337.41 x 9069.93. That width is below the 12000 which the next row
    // keeps unshrunk, so it is the height, above that row's 9000, that calls for the sixth step.
    QTest::newRow("1280 x 1024 shrinks six steps")
        << QRect(50, 40, 1280, 1024) << 10203.67 << 8162.93 << true << QSize(680, 544);
    QTest::newRow("800 x 600 keeps its size")
        << QRect(3, 2, 800, 600) << 12000.0 << 9000.0 << false << QSize(800, 600);
    QTest::newRow("33 x 33 keeps its size")
        << QRect(7, 9, 33, 33) << 495.0 << 495.0 << false << QSize(33, 33);
}

void PreviewTest::sizesWindowAndPicture()
{
    QFETCH(QRect, region);
    QFETCH(double, pictureWidth);
    QFETCH(double, pictureHeight);
    QFETCH(bool, stretch);
    QFETCH(QSize, client);

    ProgramFixture fixture(bigDesktop);
    fixture.start();
    Program &p = *fixture.program;
    QVERIFY(SelectionKeys::take(fixture, region));
    openPreview(p);
    QVERIFY(p.preview.isOpen());
    Attributes1 &preview = p.preview.form();
    QWidget *window = forms::widgetOf(preview);

    // The form keeps the picture at full size even when it is shown smaller: stretching changes
    // the display, not the pixels.
    QCOMPARE(preview.picture1.picture(), fixture.desktop.copy(region));
    QVERIFY(preview.picture1.isVisible());
    QCOMPARE(preview.picture1.stretch(), stretch);
    // The expected sizes are rounded to two decimals (10203.6672 is written as 10203.67), so an
    // exact comparison would fail.
    QVERIFY(qAbs(preview.picture1.width() - pictureWidth) < 0.02);
    QVERIFY(qAbs(preview.picture1.height() - pictureHeight) < 0.02);
    // The window adds 100 twips across and 350 down to the picture area.
    QVERIFY(qAbs(preview.width() - (pictureWidth + 100)) < 0.02);
    QVERIFY(qAbs(preview.height() - (pictureHeight + 350)) < 0.02);
    QCOMPARE(window->size(), client);
    QCOMPARE(forms::widgetOf(preview.picture1)->geometry(), QRect(QPoint(0, 0), client));

    // A tool window out of the task bar, without minimise and maximise buttons, without a
    // caption, in the button-face colour.
    const Qt::WindowFlags flags = window->windowFlags();
    // Qt::Tool shares bits with other window types, so the whole type field is compared instead of
    // testing for a bit.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // The caption is empty; the title bar gets a single blank, since Qt would show the
    // application's name for an empty one.
    QCOMPARE(preview.caption(), QString());
    QCOMPARE(window->windowTitle(), QStringLiteral(" "));
    QCOMPARE(preview.backColor(), forms::systemColor(forms::SystemColor::ButtonFace));
    QCOMPARE(preview.picture1.toolTipText(), QStringLiteral("双击关闭"));
    QCOMPARE(forms::widgetOf(preview.picture1)->toolTip(), QStringLiteral("双击关闭"));

    // Centred on the screen with the size just set: the modelled outer window's centre is the
    // screen's, to the pixel.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The form's size in twips is turned into pixels without rounding: 595 x 845 becomes 39.67 x
    // 56.33. The window itself sits at whole pixels, which is why its centre may be off by up to
    // one.
    const QRectF outer(window->pos(), QSizeF(preview.width() / 15, preview.height() / 15));
    QVERIFY2(qAbs(outer.center().x() - QRectF(area).center().x()) <= 1
            && qAbs(outer.center().y() - QRectF(area).center().y()) <= 1,
        qPrintable(QStringLiteral("outer window at %1, %2").arg(outer.x()).arg(outer.y())));
}

QTEST_MAIN(PreviewTest)
#include "preview_test.moc"
