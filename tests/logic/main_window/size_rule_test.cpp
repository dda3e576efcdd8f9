/*
 * Checks which size the main window takes after a resize, and how large its inner frame becomes
 * for a given client area. The window's rule depends on its state and on whether a picture is
 * loaded: minimised sizes pass through, a normal window without a picture has one fixed size, and
 * one with a picture has only minimums. Sizes are in twips, 15 to a pixel here.
 */
#include "main_window/SizeRule.h"

#include <QTest>

using forms::WindowState;
using main_window::SizeRule;

// Makes the type known to Qt's meta-type system, through which the table's columns are stored and
// fetched.
Q_DECLARE_METATYPE(WindowState)

class SizeRuleTest : public QObject
{
    Q_OBJECT

private slots:
    void windowSize_data();
    void windowSize();
    void frameFollowsTheClientArea();
};

void SizeRuleTest::windowSize_data()
{
    QTest::addColumn<WindowState>("state");
    QTest::addColumn<bool>("hasPicture");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("expectedWidth");
    QTest::addColumn<double>("expectedHeight");

    QTest::newRow("no picture snaps back from larger")
        << WindowState::Normal << false << 6000.0 << 5000.0 << 2655.0 << 1200.0;
    QTest::newRow("no picture snaps back from one pixel")
        << WindowState::Normal << false << 15.0 << 15.0 << 2655.0 << 1200.0;
    QTest::newRow("no picture from the start-up height")
        << WindowState::Normal << false << 3630.0 << 1125.0 << 2655.0 << 1200.0;
    QTest::newRow("no picture far beyond the screen")
        << WindowState::Normal << false << 1e7 << 1e7 << 2655.0 << 1200.0;
    QTest::newRow("minimised without picture is left alone")
        << WindowState::Minimized << false << 6000.0 << 5000.0 << 6000.0 << 5000.0;
    QTest::newRow("minimised with picture is left alone")
        << WindowState::Minimized << true << 100.0 << 100.0 << 100.0 << 100.0;
    QTest::newRow("picture at one pixel gets both minimums")
        << WindowState::Normal << true << 15.0 << 15.0 << 2415.0 << 2550.0;
    // Width and height are limited separately: 3000 stays, while 2000 is raised to 2550.
    QTest::newRow("picture too low")
        << WindowState::Normal << true << 3000.0 << 2000.0 << 3000.0 << 2550.0;
    QTest::newRow("picture too narrow")
        << WindowState::Normal << true << 2000.0 << 3000.0 << 2415.0 << 3000.0;
    QTest::newRow("picture exactly at the minimums")
        << WindowState::Normal << true << 2415.0 << 2550.0 << 2415.0 << 2550.0;
    // With a picture there is no upper limit, so even 1e7 is kept.
    QTest::newRow("picture at any larger size")
        << WindowState::Normal << true << 1e7 << 1e7 << 1e7 << 1e7;
}

void SizeRuleTest::windowSize()
{
    QFETCH(WindowState, state);
    QFETCH(bool, hasPicture);
    QFETCH(double, width);
    QFETCH(double, height);
    const SizeRule::Size size = SizeRule::windowSize(state, hasPicture, { width, height });
    // QTEST compares with the named column of the current row, so the expected values need no
    // QFETCH.
    QTEST(size.width, "expectedWidth");
    QTEST(size.height, "expectedHeight");
}

void SizeRuleTest::frameFollowsTheClientArea()
{
    // The working size 2655 x 4100 has a client area of 2535 x 3695 twips.
    const SizeRule::Size frame = SizeRule::frameSize({ 2535, 3695 }, 1140);
    // The width is the client's less 150: 2535 - 150 = 2385. The height loses the second argument
    // and 75 more: 3695 - 1140 - 75 = 2480.
    QCOMPARE(frame.width, 2385.0);
    QCOMPARE(frame.height, 2480.0);
}

QTEST_APPLESS_MAIN(SizeRuleTest)
#include "size_rule_test.moc"
