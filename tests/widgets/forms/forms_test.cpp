/*
 * Checks the forms layer against real Qt widgets: sizes in twips, window states, focus, keys,
 * modal showing, form lifetime, scroll bars, message boxes and the pointer. Most tests drive a
 * ProbeForm through its own calls or through the underlying widget, then compare its log. Many
 * compare right after the call, without running the event loop, because handlers must have run
 * before the call returns. Title, scale, pointer and handlers are program-wide state, so init()
 * sets the scale and cleanup() takes handlers and pointer back after each test.
 */
#include "ProbeForm.h"

#include "forms/Application.h"
#include "forms/FormInstance.h"
#include "forms/MessageBox.h"
#include "forms/Screen.h"
#include "forms/ScrollBar.h"
#include "forms/TestingWidgets.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

using forms::FormBorder;
using forms::ShowMode;
using forms::WindowState;

// Lets the enum be a column of a test data table.
Q_DECLARE_METATYPE(FormBorder)

namespace {

// Counts the times a widget is really shown by Qt.
class ShowCounter : public QObject
{
public:
    int shows = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Qt sends a Show event only when the widget is really shown, so this tells it apart from
        // the form's own idea of being visible.
        if (event->type() == QEvent::Show)
            ++shows;
        // False passes the event on, so counting does not alter what the widget does.
        return false;
    }
};

// With keyPreview on, the form's key handlers run even while a child control has the focus.
forms::Form::Style previewingStyle()
{
    forms::Form::Style style;
    style.keyPreview = true;
    return style;
}

} // namespace

class FormsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sizeChangesRunResizeAtOnceAndNested();
    void settingTheSameSizeRunsNothing();
    void outerSizeIncludesTheFrameModel_data();
    void outerSizeIncludesTheFrameModel();
    void valuesReadBackExactlyAsSet();
    void windowStateChangesRunResize();
    void userResizeRunsTheSameHandler();
    void withoutMaximiseButtonTheUserCannotMaximise();
    void borderlessFullScreenStaysWhenTheWindowManagerEndsIt();
    void focusHandlersRunBeforeSetFocusReturns();
    void hiddenFormTakesNoFocus();
    void activationThatHidesNeverReachesTheScreen();
    void modalShowReturnsOnceHidden();
    void keyPreviewSeesKeysBeforeTheFocusedControl_data();
    void keyPreviewSeesKeysBeforeTheFocusedControl();
    void tabFollowsTheTabOrderAtOnce();
    void formInstanceLoadsOnceAndUnloadsForGood();
    void scrollBarReportsChangeAndScroll();
    void messageBoxGetsTheApplicationTitleAndLineBreaks();
    void screenPointerIsOneOverrideCursor();
    void endGoesThroughTheHandler();
};

// All pixel sizes expected below rest on 15 twips to the pixel.
void FormsTest::init() { forms::Screen::setTwipsPerPixel(15, 15); }

// The handlers capture locals of the test that set them, so they must not outlive it.
void FormsTest::cleanup()
{
    forms::setMessageBoxHandler({});
    forms::Application::setEndHandler({});
    forms::Screen::setMousePointer(forms::MousePointer::Default);
}

void FormsTest::sizeChangesRunResizeAtOnceAndNested()
{
    ProbeForm form;
    // This runs on every resize and ends only because setting an unchanged height runs no handler.
    form.onResize = [&form] { form.setHeight(1200); };
    form.setHeight(1125);
    // The outer change ran the handler, which set 1200 and ran it again, nested; the nested
    // run's own setHeight(1200) changed nothing and ran nothing.
    QCOMPARE(form.log, QStringList({ "resize 3630 x 1125", "resize 3630 x 1200" }));
    // The nested value wins: 1200 less 405 twips of frame leaves 795, which is 53 pixels of client
    // height.
    QCOMPARE(form.height(), 1200.0);
    QCOMPARE(forms::widgetOf(form)->height(), (1200 - 405) / 15);
}

void FormsTest::settingTheSameSizeRunsNothing()
{
    ProbeForm form;
    // An empty log at the end also shows that building the form runs no handler.
    form.setWidth(form.width());
    form.setHeight(form.height());
    form.move(form.left(), form.top(), form.width(), form.height());
    QVERIFY(form.log.isEmpty());
}

void FormsTest::outerSizeIncludesTheFrameModel_data()
{
    QTest::addColumn<FormBorder>("border");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("scaleWidth");
    QTest::addColumn<double>("scaleHeight");
    QTest::addColumn<QSize>("pixels");
    // A sizable frame takes 120 twips of width and 405 of height: 2655 - 120 = 2535 and 1200 - 405
    // = 795, or 169 x 53 pixels.
    QTest::newRow("sizable compact")
        << FormBorder::Sizable << 2655.0 << 1200.0 << 2535.0 << 795.0 << QSize(169, 53);
    // The tool window's frame is smaller, 100 by 350 twips, which leaves 495 each way, or 33
    // pixels.
    QTest::newRow("tool window") << FormBorder::FixedToolWindow << 595.0 << 845.0 << 495.0 << 495.0
                                 << QSize(33, 33);
    QTest::newRow("borderless") << FormBorder::None << 1500.0 << 750.0 << 1500.0 << 750.0
                                << QSize(100, 50);
    // 15 - 120 would be negative, so the client size stops at 0, while the widget keeps one pixel.
    QTest::newRow("smaller than its frame")
        << FormBorder::Sizable << 15.0 << 15.0 << 0.0 << 0.0 << QSize(1, 1);
}

void FormsTest::outerSizeIncludesTheFrameModel()
{
    QFETCH(FormBorder, border);
    QFETCH(double, width);
    QFETCH(double, height);
    forms::Form::Style style;
    style.border = border;
    ProbeForm form(style);
    form.move(0, 0, width, height);
    QTEST(form.scaleWidth(), "scaleWidth");
    QTEST(form.scaleHeight(), "scaleHeight");
    QTEST(forms::widgetOf(form)->size(), "pixels");
}

void FormsTest::valuesReadBackExactlyAsSet()
{
    ProbeForm form;
    // The form keeps the fraction it was given; its client width is 10913.5 - 120 = 10793.5.
    // Reading the size back from the widget would lose that fraction.
    form.setWidth(10913.5);
    form.box.setWidth(10813.5);
    QCOMPARE(form.width(), 10913.5);
    QCOMPARE(form.box.width(), 10813.5);
    // The widgets round to whole pixels: 10793.5 / 15 = 719.57 and 10813.5 / 15 = 720.9.
    QCOMPARE(forms::widgetOf(form)->width(), 720);
    QCOMPARE(forms::widgetOf(form.box)->width(), 721);
}

void FormsTest::windowStateChangesRunResize()
{
    ProbeForm form;
    form.show();
    form.log.clear();
    form.setWindowState(WindowState::Minimized);
    // Minimising runs the handler but leaves the size alone: 3510 + 120 by 3585 + 405.
    QCOMPARE(form.log, QStringList({ "resize 3630 x 3990" }));
    QCOMPARE(form.windowState(), WindowState::Minimized);
    // Where nothing iconifies windows, minimising takes the window off the screen by hiding it.
    QVERIFY(!form.isOnScreen());
    // Asking for the state the form is already in runs nothing, so the count stays at 1.
    form.setWindowState(WindowState::Minimized);
    QCOMPARE(form.log.size(), 1);
    form.setWindowState(WindowState::Normal);
    QCOMPARE(form.log.size(), 2);
    QVERIFY(QTest::qWaitForWindowExposed(forms::widgetOf(form)));
}

void FormsTest::userResizeRunsTheSameHandler()
{
    ProbeForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(forms::widgetOf(form)));
    form.log.clear();
    // The size is in client pixels, so the form reports 200 * 15 + 120 = 3120 by 100 * 15 + 405 =
    // 1905 twips.
    forms::widgetOf(form)->resize(200, 100);
    QCOMPARE(form.log, QStringList({ "resize 3120 x 1905" }));
    QCOMPARE(form.scaleWidth(), 3000.0);
    QCOMPARE(form.scaleHeight(), 1500.0);
}

void FormsTest::withoutMaximiseButtonTheUserCannotMaximise()
{
    forms::Form::Style style;
    style.maxButton = false;
    ProbeForm form(style);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(forms::widgetOf(form)));
    form.log.clear();
    // As a window manager that draws the button regardless would do it.
    forms::widgetOf(form)->setWindowState(Qt::WindowMaximized);
    // The form must undo the change within the call, and without a resize run, since nothing waits
    // for events here.
    QCOMPARE(form.windowState(), WindowState::Normal);
    QVERIFY(!(forms::widgetOf(form)->windowState() & Qt::WindowMaximized));
    QVERIFY(form.log.isEmpty());
}

void FormsTest::borderlessFullScreenStaysWhenTheWindowManagerEndsIt()
{
    forms::Form::Style style;
    style.border = forms::FormBorder::None;
    ProbeForm form(style);
    form.setWindowState(WindowState::Maximized);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(forms::widgetOf(form)));
    form.log.clear();
    // As sway does when another window maps on the full-screen window's workspace.
    forms::widgetOf(form)->setWindowState(Qt::WindowNoState);
    QCOMPARE(form.windowState(), WindowState::Maximized);
    QVERIFY(form.log.isEmpty());
}

void FormsTest::focusHandlersRunBeforeSetFocusReturns()
{
    ProbeForm form;
    form.show();
    QVERIFY(form.first.setFocus());
    // mid(2) steps over the two entries that showing the form leaves in the log.
    QCOMPARE(form.log.mid(2), QStringList({ "first got" }));
    QVERIFY(form.second.setFocus());
    // The control losing the focus is told before the one gaining it.
    QCOMPARE(form.log.mid(2), QStringList({ "first got", "first lost", "second got" }));
    // When Qt delivers the focus later it finds the control active already: nothing runs twice.
    QVERIFY(QTest::qWaitForWindowActive(forms::widgetOf(form)));
    QTRY_COMPARE(QApplication::focusWidget(), forms::widgetOf(form.second));
    QCOMPARE(form.log.mid(2), QStringList({ "first got", "first lost", "second got" }));
    QCOMPARE(form.activeControl(), &form.second);
}

void FormsTest::hiddenFormTakesNoFocus()
{
    ProbeForm form;
    // Refused because the form is not shown yet; below, the form is shown but the control itself
    // is hidden.
    QVERIFY(!form.first.setFocus());
    form.show();
    form.first.setVisible(false);
    QVERIFY(!form.first.setFocus());
    QVERIFY(!form.log.contains("first got"));
}

void FormsTest::activationThatHidesNeverReachesTheScreen()
{
    ProbeForm form;
    ShowCounter counter;
    // The filter has to be in place before show(), or an early Show event would go uncounted.
    forms::widgetOf(form)->installEventFilter(&counter);
    form.onActivate = [&form] { form.hide(); };
    // Nothing else here would end a modal loop, so show() must notice that the activate handler
    // hid the form and return without waiting.
    form.show(ShowMode::Modal);
    QCOMPARE(form.log, QStringList({ "load", "activate" }));
    QVERIFY(!form.isVisible());
    QCOMPARE(counter.shows, 0);
    QVERIFY(!form.hasBeenShown());
}

void FormsTest::modalShowReturnsOnceHidden()
{
    ProbeForm form;
    bool visibleInside = false;
    // Queued before the blocking show(), this fires only once the modal loop runs, and its hide()
    // is what lets show() return.
    QTimer::singleShot(0, &form, [&] {
        visibleInside
            = form.isVisible() && forms::widgetOf(form)->isVisible() && form.isShowingModally();
        form.hide();
    });
    form.show(ShowMode::Modal);
    QVERIFY(visibleInside);
    QVERIFY(!form.isVisible());
    QVERIFY(!form.isShowingModally());
    // The widget stays marked modal after hiding; isShowingModally() is what tells whether a modal
    // show is still going on.
    QCOMPARE(forms::widgetOf(form)->windowModality(), Qt::ApplicationModal);
}

void FormsTest::keyPreviewSeesKeysBeforeTheFocusedControl_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("expected");
    // An entry reads "down", key code, shift state. In the state Shift counts 1, Ctrl 2 and Alt 4,
    // so Ctrl with Alt gives 6.
    QTest::newRow("arrow") << int(Qt::Key_Right) << int(Qt::NoModifier)
                           << QStringList({ "down 39 0" });
    // The modifier keys themselves go down first, each with the state it makes.
    QTest::newRow("shift page up") << int(Qt::Key_PageUp) << int(Qt::ShiftModifier)
                                   << QStringList({ "down 16 1", "down 33 1" });
    QTest::newRow("ctrl alt left")
        << int(Qt::Key_Left) << int(Qt::ControlModifier | Qt::AltModifier)
        << QStringList({ "down 17 2", "down 18 6", "down 37 6" });
    // Return and Escape also stand for characters, so a press entry follows the down entry; arrows
    // and F1 give only the down entry.
    QTest::newRow("return") << int(Qt::Key_Return) << int(Qt::NoModifier)
                            << QStringList({ "down 13 0", "press 13" });
    QTest::newRow("escape") << int(Qt::Key_Escape) << int(Qt::NoModifier)
                            << QStringList({ "down 27 0", "press 27" });
    QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier) << QStringList({ "down 112 0" });
}

void FormsTest::keyPreviewSeesKeysBeforeTheFocusedControl()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    ProbeForm form(previewingStyle());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(forms::widgetOf(form)));
    form.second.setFocus();
    // Drops the entries from showing the form and moving the focus, so that only the key's own
    // remain.
    form.log.clear();
    QTest::keyClick(
        forms::widgetOf(form)->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTEST(form.log, "expected");
}

void FormsTest::tabFollowsTheTabOrderAtOnce()
{
    ProbeForm form;
    form.show();
    form.first.setFocus();
    form.log.clear();
    // Sent before the window is even active: the form moves the focus and runs the handlers.
    QWindow *window = forms::widgetOf(form)->windowHandle();
    QTest::keyClick(window, Qt::Key_Tab);
    QCOMPARE(form.activeControl(), &form.second);
    QCOMPARE(form.log, QStringList({ "first lost", "second got" }));
    // second is last in the order, so Tab wraps round to box, and Shift+Tab from there wraps back
    // to second.
    QTest::keyClick(window, Qt::Key_Tab);
    QCOMPARE(form.activeControl(), &form.box);
    QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(form.activeControl(), &form.second);
    // A hidden control is passed over.
    form.first.setVisible(false);
    // From second the first Tab goes to box, and the next skips the hidden first and lands on
    // second again.
    QTest::keyClick(window, Qt::Key_Tab);
    QTest::keyClick(window, Qt::Key_Tab);
    QCOMPARE(form.activeControl(), &form.second);
    QVERIFY(QTest::qWaitForWindowActive(forms::widgetOf(form)));
    QTRY_COMPARE(QApplication::focusWidget(), forms::widgetOf(form.second));
    QCOMPARE(form.activeControl(), &form.second);
}

void FormsTest::formInstanceLoadsOnceAndUnloadsForGood()
{
    int created = 0;
    // The factory runs when the form is first needed, so the count tells how many forms were ever
    // made.
    forms::FormInstance<ProbeForm> instance([&created] {
        ++created;
        return std::make_unique<ProbeForm>();
    });
    QVERIFY(!instance.isLoaded());
    instance().show();
    instance().show();
    QCOMPARE(created, 1);
    QCOMPARE(instance().loads, 1);
    // A guarded pointer, because the test has to see the form object itself go away.
    QPointer<ProbeForm> first = &instance();
    // A close request that is not cancelled unloads the form.
    forms::widgetOf(*first)->close();
    QVERIFY(!instance.isLoaded());
    // The instance counts as unloaded at once, but the object may be destroyed later from the
    // event loop, hence the retrying check.
    QTRY_VERIFY(first.isNull());
    instance().show();
    QCOMPARE(created, 2);
    instance.unload();
    // A second unload finds nothing loaded and must do no harm.
    instance.unload();
    QVERIFY(!instance.isLoaded());
}

void FormsTest::scrollBarReportsChangeAndScroll()
{
    ProbeForm form;
    forms::ScrollBar bar(form, QStringLiteral("bar"), { 0, 0, 1500, 255 },
        forms::ScrollBar::Orientation::Horizontal);
    // The value stays 0 when the range grows, so no event is recorded for this.
    bar.setMax(100000);
    QStringList events;
    connect(&bar, &forms::ScrollBar::changed, &form,
        [&] { events << QStringLiteral("change %1").arg(bar.value()); });
    connect(&bar, &forms::ScrollBar::scrolled, &form,
        [&] { events << QStringLiteral("scroll %1").arg(bar.value()); });
    bar.setValue(70000);
    forms::scrollBarOf(bar)->setSliderDown(true);
    // While the slider is held down a move reports only a scroll; letting go then reports the
    // change, with the same value.
    forms::scrollBarOf(bar)->setSliderPosition(80000);
    forms::scrollBarOf(bar)->setSliderDown(false);
    // The value 80000 no longer fits, so it drops to 50000, and that counts as a change.
    bar.setMax(50000);
    QCOMPARE(
        events, QStringList({ "change 70000", "scroll 80000", "change 80000", "change 50000" }));
}

void FormsTest::messageBoxGetsTheApplicationTitleAndLineBreaks()
{
    QList<forms::MessageBoxRequest> shown;
    // The handler takes the place of the box, so nothing waits for a user, and its result is what
    // MsgBox returns.
    forms::setMessageBoxHandler([&shown](const forms::MessageBoxRequest &request) {
        shown << request;
        return forms::vbOK;
    });
    forms::Application::setTitle(QStringLiteral("Kestrova"));
    QCOMPARE(forms::MsgBox(QStringLiteral("a\r\n\r\nb"), forms::vbInformation), forms::vbOK);
    forms::MsgBox(QStringLiteral("c"), forms::vbOKOnly, QStringLiteral("own"));
    QCOMPARE(shown.size(), 2);
    // Each carriage return and line feed pair becomes a single line feed.
    QCOMPARE(shown[0].text, QStringLiteral("a\n\nb"));
    // Without a title of its own the box takes the application's.
    QCOMPARE(shown[0].title, QStringLiteral("Kestrova"));
    QCOMPARE(shown[0].style, 64);
    QCOMPARE(shown[1].title, QStringLiteral("own"));
}

void FormsTest::screenPointerIsOneOverrideCursor()
{
    forms::Screen::setMousePointer(forms::MousePointer::Hourglass);
    // Qt stacks override cursors. Setting the same pointer twice must add only one, or the single
    // reset below would leave an hourglass behind.
    forms::Screen::setMousePointer(forms::MousePointer::Hourglass);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    forms::Screen::setMousePointer(forms::MousePointer::Default);
    QVERIFY(!QGuiApplication::overrideCursor());
}

void FormsTest::endGoesThroughTheHandler()
{
    int ends = 0;
    // The handler only counts, so end() returns here and the test run goes on.
    forms::Application::setEndHandler([&ends] { ++ends; });
    forms::Application::end();
    QCOMPARE(ends, 1);
}

QTEST_MAIN(FormsTest)
#include "forms_test.moc"
