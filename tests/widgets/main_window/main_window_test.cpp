/*
 * Runs the main window without a user and checks its controls, texts, start-up, layout, scrolling
 * and ending. Handlers installed before each test record message boxes and answer them at once,
 * and count requests to end the program, so neither stops a test. A layout test goes through three
 * steps in order: loadWindow shows the window and lets its start-up run, holdPicture puts it in
 * the state after a capture, and a move or resize makes it lay itself out. Sizes on forms and
 * controls are in twips, those on widgets in pixels, at 15 twips to the pixel.
 */
#include "forms/Application.h"
#include "forms/MessageBox.h"
#include "forms/Screen.h"
#include "forms/TestingWidgets.h"
#include "forms/WholeNumbers.h"
#include "main_window/frmSnap.h"
#include "snap/Snap.h"

#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using forms::whole;

namespace {

// The four literals join into three lines: the second runs straight on into the third, with just
// the space after [ENTER] between them. The text is compared whole, so each space and line break
// counts.
const QString greeting
    = QStringLiteral("按确定进入后，点击“开始”按钮\n"
                     "说明：按住左键拖动光标，抓取当前屏幕上任何您想要的图片；抓取结束，按 [ENTER] "
                     "进行保存；退出，请按 [ESC]\n"
                     "小技巧：当抓取图像时，按[方向键]及[PgUp][PgDn][Home][End]，可以进行抓取调整");

// Turns a place in twips into widget pixels, converting position and size separately. A control at
// left 120 with width 615 gives 8 and 41. In the table below, the top of 70 twips is the one value
// that is no multiple of 15, so it alone depends on how whole() makes an integer of 4.67.
QRect pixels(double left, double top, double width, double height)
{
    return QRect(whole(left / 15), whole(top / 15), whole(width / 15), whole(height / 15));
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsStandWhereDefined_data();
    void controlsStandWhereDefined();
    void textsAreExact_data();
    void textsAreExact();
    void greetingComesFirstAndIsWaitedFor();
    void startsAtTheCompactSizeWithOnlyStartInView();
    void windowIconComesInEveryThemeSize();
    void compactSizeHoldsAgainstAnyResize_data();
    void compactSizeHoldsAgainstAnyResize();
    void pictureLayout_data();
    void pictureLayout();
    void minimumsHoldWithAPicture();
    void minimisingChangesNothingAndRestoringLaysOut();
    void scrollBarsMoveThePicture();
    void exitAndCloseEndTheProgram();

private:
    void loadWindow(frmSnap &form);
    // Gives the window a picture of the given size in pixels, as an accepted capture does.
    void holdPicture(frmSnap &form, int width, int height);

    // The state the window under test works on. holdPicture changes it after the form is built,
    // and the form's next layout has to follow it.
    Snap m_snap;
    QList<forms::MessageBoxRequest> m_boxes;
    // How often the program was asked to end since init().
    int m_ends = 0;
};

// Runs before every test row. A fresh Snap is needed because a HasPicture left over from an
// earlier row would free the window from its compact size.
void MainWindowTest::init()
{
    forms::Screen::setTwipsPerPixel(15, 15);
    m_snap = Snap();
    m_boxes.clear();
    m_ends = 0;
    // Must be in place before a form is shown: showing it raises the greeting and waits for the
    // answer, which this gives immediately.
    forms::setMessageBoxHandler([this](const forms::MessageBoxRequest &request) {
        m_boxes << request;
        return forms::vbOK;
    });
    forms::Application::setEndHandler([this] { ++m_ends; });
}

// Also runs after a test that failed and returned early. The handlers capture this object, and in
// the greeting test locals of the test function as well, so they must not stay installed for a
// later form to call.
void MainWindowTest::cleanup()
{
    forms::setMessageBoxHandler({});
    forms::Application::setEndHandler({});
}

// On return the greeting has been answered and the start-up has run, so the window already has its
// compact size, not the one it was defined with.
void MainWindowTest::loadWindow(frmSnap &form)
{
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(forms::widgetOf(form)));
}

void MainWindowTest::holdPicture(frmSnap &form, int width, int height)
{
    // Nothing here asks for a layout. Tests that check one move or resize the window afterwards,
    // once the flag and the picture's size are both set.
    m_snap.HasPicture = Snap::True;
    form.picS.setWidth(width * 15.0);
    form.picS.setHeight(height * 15.0);
    form.cmdSave.setVisible(true);
    form.cmdCopy.setVisible(true);
    form.Command1.setVisible(true);
    form.lbl.setVisible(false);
}

// Places are relative to each control's container, so picS at (0, 0) means the corner of the frame
// around it. The tab indexes run from 0 to 12 without a gap or a repeat.
void MainWindowTest::controlsStandWhereDefined_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<int>("tabIndex");
    QTest::addColumn<bool>("visible");
    QTest::newRow("Command1") << "Command1" << pixels(1920, 70, 495, 660) << 12 << false;
    QTest::newRow("kadO") << "kadO" << pixels(120, 1140, 3165, 2325) << 4 << true;
    QTest::newRow("HScroll") << "HScroll" << pixels(30, 1950, 2505, 255) << 8 << true;
    QTest::newRow("VScroll") << "VScroll" << pixels(2790, 30, 285, 1935) << 7 << true;
    QTest::newRow("kadI") << "kadI" << pixels(30, 30, 1485, 1695) << 5 << true;
    QTest::newRow("picS") << "picS" << pixels(0, 0, 495, 495) << 6 << true;
    QTest::newRow("cmdCopy") << "cmdCopy" << pixels(1320, 70, 615, 660) << 2 << false;
    QTest::newRow("cmdSave") << "cmdSave" << pixels(720, 70, 615, 660) << 1 << false;
    QTest::newRow("cmdStart") << "cmdStart" << pixels(120, 70, 615, 660) << 0 << true;
    QTest::newRow("Label2") << "Label2" << pixels(1560, 840, 1125, 225) << 11 << true;
    QTest::newRow("Label1") << "Label1" << pixels(240, 840, 375, 255) << 10 << true;
    QTest::newRow("lbl") << "lbl" << pixels(810, 45, 1605, 705) << 9 << true;
    QTest::newRow("lblAfm") << "lblAfm" << pixels(600, 840, 1005, 225) << 3 << true;
}

void MainWindowTest::controlsStandWhereDefined()
{
    QFETCH(QString, name);
    // The form is built but not shown, so these are the places before the start-up shrinks the
    // window.
    Snap snap;
    frmSnap form(snap);
    const auto *control = form.findChild<forms::Control *>(name);
    QVERIFY(control);
    // Within its container's client area: kadO's children start inside its sunken border.
    QTEST(forms::widgetOf(*control)->geometry(), "place");
    QTEST(control->tabIndex(), "tabIndex");
    // This is the control's own flag, which can be true although the window itself is not on
    // screen.
    QTEST(control->isVisible(), "visible");
}

// The picture row has an empty caption that is not compared: picS is neither a button nor a label,
// so its tool tip alone is checked.
void MainWindowTest::textsAreExact_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("Start") << "cmdStart"
                           << "开始"
                           << "开始进行抓取";
    QTest::newRow("Save")
        << "cmdSave"
        << "保存"
        << "将抓取的图象保存为BMP文件格式（您可以将保存后的BMP图象转换为其他图象格式）";
    QTest::newRow("Copy") << "cmdCopy"
                          << "复制"
                          << "复制抓取的图片";
    QTest::newRow("Exit") << "Command1"
                          << "退出"
                          << "";
    QTest::newRow("instruction") << "lbl"
                                 << "点击“开始”，可以抓取当前屏幕上的任何地方，并保存为BMP图象格式"
                                 << "";
    QTest::newRow("size caption") << "Label1"
                                  << "长宽"
                                  << "";
    QTest::newRow("size readout") << "lblAfm"
                                  << "dX X dY"
                                  << "";
    QTest::newRow("preview hint") << "Label2"
                                  << "(双击预览)"
                                  << "";
    QTest::newRow("picture") << "picS"
                             << ""
                             << "双击总体预览";
}

// Caption and tool tip are read from the control and, for buttons and tool tips, from the Qt
// widget too, so a text that never reached the widget fails the test.
void MainWindowTest::textsAreExact()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    Snap snap;
    frmSnap form(snap);
    auto *control = form.findChild<forms::Control *>(name);
    QVERIFY(control);
    if (auto *button = qobject_cast<forms::CommandButton *>(control)) {
        QCOMPARE(button->caption(), caption);
        const auto *widget = qobject_cast<QToolButton *>(forms::widgetOf(*button));
        QCOMPARE(widget->text(), caption);
        QCOMPARE(widget->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        // Each button shows its picture above the caption.
        QVERIFY(!button->picture().isNull());
    } else if (auto *label = qobject_cast<forms::Label *>(control)) {
        QCOMPARE(label->caption(), caption);
    }
    QTEST(control->toolTipText(), "toolTip");
    QTEST(forms::widgetOf(*control)->toolTip(), "toolTip");
}

void MainWindowTest::greetingComesFirstAndIsWaitedFor()
{
    frmSnap form(m_snap);
    // Both start at values that the checks below reject, so they pass only if the handler really
    // ran.
    bool shownBeforeAnswer = true;
    double heightBeforeAnswer = 0;
    // Replaces the handler from init() with one that looks at the window while the box is still
    // open, that is, in the middle of show().
    forms::setMessageBoxHandler([&](const forms::MessageBoxRequest &request) {
        m_boxes << request;
        shownBeforeAnswer = forms::widgetOf(form)->isVisible();
        heightBeforeAnswer = form.height();
        return forms::vbOK;
    });
    loadWindow(form);
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].text, greeting);
    QCOMPARE(m_boxes[0].title, QStringLiteral("Kestrova --- For Win98/ME/NT/2000/XP"));
    QCOMPARE(m_boxes[0].style, 64);
    // Nothing else of the start-up happened before the box was answered.
    QVERIFY(!shownBeforeAnswer);
    // The defined client height plus the 405 twips that title bar and borders add. After the
    // start-up the height is 1200, so 3990 here shows that the shrinking waited.
    QCOMPARE(heightBeforeAnswer, 3585.0 + 405);
    QCOMPARE(forms::Application::title(), QStringLiteral("Kestrova"));
    QVERIFY(form.CD_File.cancelError());
    QCOMPARE(form.kadI.backColor(), QColor(245, 245, 245));
}

void MainWindowTest::startsAtTheCompactSizeWithOnlyStartInView()
{
    frmSnap form(m_snap);
    loadWindow(form);
    QCOMPARE(forms::widgetOf(form)->windowTitle(), QStringLiteral("Kestrova"));
    // Borders take 120 twips of the width, and title bar and borders 405 of the height. That
    // leaves 2535 by 795 twips inside, or 169 by 53 pixels.
    QCOMPARE(form.width(), 2655.0);
    QCOMPARE(form.height(), 1200.0);
    QCOMPARE(form.scaleWidth(), 2535.0);
    QCOMPARE(form.scaleHeight(), 795.0);
    QCOMPARE(forms::widgetOf(form)->size(), QSize(169, 53));
    QCOMPARE(form.windowState(), forms::WindowState::Normal);

    const QRect client = forms::widgetOf(form)->rect();
    QStringList inView;
    // Visible flags alone do not tell what the user sees: Label1 is visible but starts at pixel
    // 56, below a client area 53 pixels high. So the geometry is tested too, and just for direct
    // children of the form.
    for (const auto *control : form.findChildren<forms::Control *>()) {
        QWidget *widget = forms::widgetOf(*control);
        if (widget && widget->parentWidget() == forms::widgetOf(form) && widget->isVisible()
            && client.intersects(widget->geometry()))
            inView << control->name();
    }
    // The order in which the children are found does not matter here.
    inView.sort();
    QCOMPARE(inView, QStringList({ "cmdStart", "lbl" }));
    QVERIFY(client.contains(forms::widgetOf(form.cmdStart)->geometry()));
    QVERIFY(client.contains(forms::widgetOf(form.lbl)->geometry()));
}

// The window system picks the icon size it needs for the title bar, the task bar or the window
// switcher; each size is drawn, none is scaled from another.
void MainWindowTest::windowIconComesInEveryThemeSize()
{
    frmSnap form(m_snap);
    const QList<QSize> sizes = forms::widgetOf(form)->windowIcon().availableSizes();
    QCOMPARE(sizes,
        QList<QSize>({ { 16, 16 }, { 24, 24 }, { 32, 32 }, { 48, 48 }, { 64, 64 }, { 128, 128 },
            { 256, 256 } }));
}

// The compact client size is 169 by 53 pixels, so the second row asks for just one pixel more each
// way.
void MainWindowTest::compactSizeHoldsAgainstAnyResize_data()
{
    QTest::addColumn<QSize>("requested");
    QTest::newRow("one pixel") << QSize(1, 1);
    QTest::newRow("a little larger") << QSize(170, 54);
    QTest::newRow("large") << QSize(2000, 1500);
    QTest::newRow("far beyond the screen") << QSize(60000, 60000);
}

void MainWindowTest::compactSizeHoldsAgainstAnyResize()
{
    QFETCH(QSize, requested);
    frmSnap form(m_snap);
    loadWindow(form);
    // Resizing the widget rather than the form imitates a resize by the window system. Without a
    // picture the form must return to its compact size whatever was asked.
    forms::widgetOf(form)->resize(requested);
    QCOMPARE(form.width(), 2655.0);
    QCOMPARE(form.height(), 1200.0);
    QCOMPARE(forms::widgetOf(form)->size(), QSize(169, 53));
}

void MainWindowTest::pictureLayout_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QSize>("viewport");
    // At 2655 x 4100 twips kadO is 2385 x 2480 twips; without bars the viewport is 2265 x 2360.
    QTest::newRow("fits") << QSize(33, 33) << false << false << QSize(151, 157);
    // 151 pixels are 2265 twips, exactly the viewport's width, so no bar is needed yet; one pixel
    // more, in the next row, brings it.
    QTest::newRow("exactly as wide") << QSize(151, 100) << false << false << QSize(151, 157);
    QTest::newRow("wider") << QSize(152, 100) << true << false << QSize(151, 140);
    QTest::newRow("taller") << QSize(100, 200) << false << true << QSize(132, 157);
    // 200 pixels are too tall, so the vertical bar appears and takes 285 twips, leaving 1980, or
    // 132 pixels. The picture's 140 pixels fitted before and no longer do, so the horizontal bar
    // follows. A layout that decided each bar on its own would miss it.
    QTest::newRow("taller then too wide") << QSize(140, 200) << true << true << QSize(132, 140);
}

void MainWindowTest::pictureLayout()
{
    QFETCH(QSize, picture);
    frmSnap form(m_snap);
    loadWindow(form);
    holdPicture(form, picture.width(), picture.height());
    form.move(form.left(), form.top(), 2655, 4100);

    // The client width of 2535 less 150 gives 2385, and the client height of 3695 less 1140 above
    // and 75 below gives 2480.
    QCOMPARE(form.kadO.width(), 2385.0);
    QCOMPARE(form.kadO.height(), 2480.0);
    QTEST(form.HScroll.isVisible(), "horizontal");
    QTEST(form.VScroll.isVisible(), "vertical");
    QTEST(forms::widgetOf(form.kadI)->size(), "viewport");
    QCOMPARE(forms::widgetOf(form.HScroll)->isVisible(), form.HScroll.isVisible());
    // The range is what the viewport cannot show plus 45 twips, or 3 pixels. For the picture 152
    // wide that is 2280 - 2265 + 45 = 60. A hidden bar's range is not checked.
    if (form.HScroll.isVisible())
        QCOMPARE(form.HScroll.max(), whole(picture.width() * 15.0 - form.kadI.width() + 45));
    if (form.VScroll.isVisible())
        QCOMPARE(form.VScroll.max(), whole(picture.height() * 15.0 - form.kadI.height() + 45));
    // The picture is held at its pixel size.
    QCOMPARE(forms::widgetOf(form.picS)->size(), picture);
}

// With a picture the window may be resized, but not below 2415 by 2550 twips. A request of one
// pixel ends at that minimum, while 500 by 400 is above it and is taken as it is, with kadO
// growing along to 7350 by 4785.
void MainWindowTest::minimumsHoldWithAPicture()
{
    frmSnap form(m_snap);
    loadWindow(form);
    holdPicture(form, 50, 50);
    form.move(form.left(), form.top(), 2655, 4100);
    forms::widgetOf(form)->resize(1, 1);
    QCOMPARE(form.width(), 2415.0);
    QCOMPARE(form.height(), 2550.0);
    forms::widgetOf(form)->resize(500, 400);
    QCOMPARE(form.width(), 500 * 15.0 + 120);
    QCOMPARE(form.height(), 400 * 15.0 + 405);
    QCOMPARE(form.kadO.width(), 500 * 15.0 - 150);
    QCOMPARE(form.kadO.height(), 400 * 15.0 - 1140 - 75);
}

void MainWindowTest::minimisingChangesNothingAndRestoringLaysOut()
{
    frmSnap form(m_snap);
    loadWindow(form);
    holdPicture(form, 50, 50);
    form.move(form.left(), form.top(), 2655, 4100);
    form.setWindowState(forms::WindowState::Minimized);
    // While minimised a new size lays nothing out.
    form.kadO.setWidth(100);
    form.setWidth(5000);
    QCOMPARE(form.kadO.width(), 100.0);
    form.setWindowState(forms::WindowState::Normal);
    // The width set while minimised was kept, and restoring lays out for it: 5000 less 120 for the
    // borders and 150 around kadO gives 4730.
    QCOMPARE(form.kadO.width(), 5000.0 - 120 - 150);
}

void MainWindowTest::scrollBarsMoveThePicture()
{
    frmSnap form(m_snap);
    loadWindow(form);
    // 400 by 300 pixels are 6000 by 4500 twips, larger than the viewport both ways, so both bars
    // appear and the values used below are within their ranges.
    holdPicture(form, 400, 300);
    form.move(form.left(), form.top(), 2655, 4100);
    QVERIFY(form.HScroll.isVisible() && form.VScroll.isVisible());

    // A bar's value is in twips and becomes the picture's negative offset: 300 moves it 20 pixels
    // to the left. Each bar must leave the other direction alone.
    form.HScroll.setValue(300);
    QCOMPARE(form.picS.left(), -300.0);
    QCOMPARE(form.picS.top(), 0.0);
    QCOMPARE(forms::widgetOf(form.picS)->pos(), QPoint(-20, 0));
    form.VScroll.setValue(150);
    QCOMPARE(form.picS.top(), -150.0);
    QCOMPARE(form.picS.left(), -300.0);

    // Dragging the thumb moves the picture at every step, not only at the release.
    QScrollBar *bar = forms::scrollBarOf(form.HScroll);
    // With the slider held down, a QScrollBar passes on its position during the drag only while
    // tracking is on; otherwise the value would change at the release, and the checks inside the
    // loop would fail.
    bar->setSliderDown(true);
    for (int value : { 400, 700, 1000 }) {
        bar->setSliderPosition(value);
        QCOMPARE(form.picS.left(), -double(value));
    }
    bar->setSliderDown(false);
    QCOMPARE(form.picS.left(), -1000.0);

    form.HScroll.setValue(0);
    form.VScroll.setValue(0);
    QCOMPARE(forms::widgetOf(form.picS)->pos(), QPoint(0, 0));
}

// The end handler just counts, so the form lives on after close() and the exit button can be tried
// on the same one. holdPicture is needed first because Command1 starts hidden. Each way must ask
// for the end exactly once.
void MainWindowTest::exitAndCloseEndTheProgram()
{
    frmSnap form(m_snap);
    loadWindow(form);
    forms::widgetOf(form)->close();
    QCOMPARE(m_ends, 1);
    holdPicture(form, 10, 10);
    form.Command1.click();
    QCOMPARE(m_ends, 2);
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
