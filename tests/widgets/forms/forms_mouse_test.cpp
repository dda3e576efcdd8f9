#include "ProbeForm.h"
#include "WindowMouse.h"
#include "forms/TestingWidgets.h"

#include "forms/Screen.h"

#include <QTest>

// Where the forms layer sends a press: to the control under the pointer and nowhere else, with
// the focus moved first, and with no press lost to Qt's double-click detection.
class FormsMouseTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { forms::Screen::setTwipsPerPixel(15, 15); }

    void pressOnAChildNeverReachesItsContainer_data();
    void pressOnAChildNeverReachesItsContainer();
    void secondPressOfAQuickPair_data();
    void secondPressOfAQuickPair();
};

void FormsMouseTest::pressOnAChildNeverReachesItsContainer_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("bit");
    QTest::newRow("left") << Qt::LeftButton << 1;
    QTest::newRow("right") << Qt::RightButton << 2;
    QTest::newRow("middle") << Qt::MiddleButton << 4;
}

void FormsMouseTest::pressOnAChildNeverReachesItsContainer()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, bit);
    ProbeForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(forms::widgetOf(form)));
    int boxPresses = 0;
    QList<int> childButtons;
    QList<forms::Control *> focusedAtPress;
    connect(&form.box, &forms::PictureBox::mouseDown, &form, [&boxPresses] { ++boxPresses; });
    connect(&form.second, &forms::PictureBox::mouseDown, &form,
        [&childButtons, &focusedAtPress, &form](int pressed) {
            childButtons << pressed;
            focusedAtPress << form.activeControl();
        });
    // Any button's press moves the focus, at once and before the press handler runs.
    form.first.setFocus();
    QTest::mousePress(forms::contentWidgetOf(form.second), button, {}, QPoint(2, 2));
    QCOMPARE(form.activeControl(), &form.second);
    QTest::mouseRelease(forms::contentWidgetOf(form.second), button, {}, QPoint(2, 2));
    // A press on the child's border line goes to the child too, which drops it, but it takes
    // the focus as well.
    form.first.setFocus();
    QTest::mousePress(forms::widgetOf(form.second), button, {}, QPoint(0, 0));
    QCOMPARE(form.activeControl(), &form.second);
    QTest::mouseRelease(forms::widgetOf(form.second), button, {}, QPoint(0, 0));
    QCOMPARE(childButtons, QList<int>({ bit }));
    QCOMPARE(focusedAtPress, QList<forms::Control *>({ &form.second }));
    QCOMPARE(boxPresses, 0);
}

void FormsMouseTest::secondPressOfAQuickPair_data()
{
    QTest::addColumn<bool>("handled");
    QTest::addColumn<int>("gap");
    QTest::addColumn<QStringList>("events");
    const QStringList two { QStringLiteral("down 1 (30,30)"), QStringLiteral("up 1 (30,30)"),
        QStringLiteral("down 1 (31,30)"), QStringLiteral("move 1 (60,50)"),
        QStringLiteral("up 1 (60,50)") };
    // Without a double-click handler the second press is a press like the first, and the drag
    // that follows it is held by the box.
    QTest::newRow("no double-click handler, 100 ms") << false << 100 << two;
    QTest::newRow("no double-click handler, at once") << false << 1 << two;
    QTest::newRow("double-click handler, slow second press") << true << 2000 << two;
    // Where the form handles the double-click, the second press is that and nothing else.
    QTest::newRow("double-click handler, 100 ms")
        << true << 100
        << QStringList({ QStringLiteral("down 1 (30,30)"), QStringLiteral("up 1 (30,30)"),
               QStringLiteral("double"), QStringLiteral("move 1 (60,50)"),
               QStringLiteral("up 1 (60,50)") });
}

void FormsMouseTest::secondPressOfAQuickPair()
{
    QFETCH(bool, handled);
    QFETCH(int, gap);
    QFETCH(QStringList, events);
    ProbeForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(forms::widgetOf(form)));
    QStringList seen;
    auto record = [&seen](const char *what) {
        return [&seen, what](int button, int, float x, float y) {
            seen << QStringLiteral("%1 %2 (%3,%4)").arg(what).arg(button).arg(x).arg(y);
        };
    };
    connect(&form.box, &forms::PictureBox::mouseDown, &form, record("down"));
    connect(&form.box, &forms::PictureBox::mouseUp, &form, record("up"));
    connect(&form.box, &forms::PictureBox::mouseMove, &form,
        [&seen, record](int button, int s, float x, float y) {
            // Plain moves without a button are of no interest here.
            if (button != 0)
                record("move")(button, s, x, y);
        });
    if (handled)
        connect(&form.box, &forms::PictureBox::doubleClicked, &form,
            [&seen] { seen << QStringLiteral("double"); });
    {
        WindowMouse mouse(forms::contentWidgetOf(form.box));
        mouse.click({ 30, 30 });
        mouse.wait(gap);
        mouse.press({ 31, 30 });
        mouse.wait(50);
        mouse.move({ 60, 50 });
        mouse.wait(50);
        mouse.release({ 60, 50 });
    }
    QCOMPARE(seen, events);
}

QTEST_MAIN(FormsMouseTest)
#include "forms_mouse_test.moc"
