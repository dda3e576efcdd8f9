// The countdown on a headless sway session, with the program on Qt's Wayland platform or as an
// X11 client under Xwayland (KESTROVA_PLATFORM says which), started from the command line.
//
// As an X11 client the program shows the outline and the seconds where they belong (sway leaves
// windows that its X11 window manager does not manage where they ask to be); the region inside
// the outline lets every press through, but a press on the outline's own two-pixel lines reaches
// only X11 windows below, as Xwayland does not hand an X11 window's input shape on to sway. On
// Qt's Wayland platform no client can place a window of its own: the countdown shows nothing
// there and cannot be cancelled. On both the region is taken from the live screen once the time
// is up, with a window that the test put over it meanwhile.

#include "SwayDesktop.h"
#include "WindowLooks.h"
#include "harness/ImageComparison.h"
#include "harness/ProgramUnderTest.h"
#include "harness/ScreenshotArchive.h"
#include "support/DesktopPattern.h"
#include "support/InvertedColour.h"

#include <QElapsedTimer>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace SwayDesktop;

namespace {

const QRect region(400, 250, 300, 200);
constexpr QRgb probeGreen = qRgb(30, 160, 90);
constexpr QRgb captionBack = qRgb(255, 255, 192);

bool onX11() { return qEnvironmentVariable("KESTROVA_PLATFORM") == QLatin1String("xcb"); }

// A point on the frame's top side, which the overlay draws inverted over the desktop.
const QPoint onFrame(region.left() + 20, region.top());

bool overlayUp()
{
    const QImage shot = screenshot();
    return !shot.isNull()
        && shot.pixel(onFrame) == inverted(DesktopPattern::at(onFrame.x(), onFrame.y()));
}

// The outline's top side above the region's middle: dark, then light next to the region.
bool outlineShown(const QImage &shot)
{
    const QPoint middle(region.center().x(), region.top());
    return !shot.isNull() && shot.pixel(middle - QPoint(0, 2)) == qRgb(0, 0, 0)
        && shot.pixel(middle - QPoint(0, 1)) == qRgb(255, 255, 255);
}

// Inside the caption's border, right of the outline and level with its top.
const QPoint inCaption(region.right() + 2 + 1 + 4 + 2, region.top() - 2 + 2);

} // namespace

class SwayCountdownTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void regionIsTakenLiveAfterTheCountdown();
    void pressOnTheCountdownTakesNothing();

private:
    bool startToCountdown(const QString &seconds);

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ProgramUnderTest> m_program;
    QString m_file;
};

void SwayCountdownTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_file = m_folder->filePath(QStringLiteral("shot.png"));
    m_program = std::make_unique<ProgramUnderTest>();
    m_program->setEnvironmentVariable(
        QStringLiteral("QT_QPA_PLATFORM"), qEnvironmentVariable("KESTROVA_PLATFORM"));
}

void SwayCountdownTest::cleanup()
{
    m_program.reset();
    pointer(arriveAt(QPoint(10, 10)));
}

bool SwayCountdownTest::startToCountdown(const QString &seconds)
{
    if (!m_program->start({ QStringLiteral("-o"), m_file, QStringLiteral("--region"),
            QStringLiteral("400,250,300,200"), QStringLiteral("--delay"), seconds }))
        return false;
    if (!waitFor(overlayUp))
        return false;
    // wtype's fresh keyboard loses its first key without the pause it makes first.
    return keys({ QStringLiteral("-k"), QStringLiteral("t") });
}

void SwayCountdownTest::regionIsTakenLiveAfterTheCountdown()
{
    QVERIFY2(startToCountdown(QStringLiteral("8")), qPrintable(m_program->errorString()));
    QElapsedTimer countdown;
    countdown.start();
    QImage shot;
    if (onX11()) {
        // The outline and the seconds beside it, each in windows of their own, which Xwayland
        // hands on to sway one after the other.
        QVERIFY2(waitFor([&] {
            shot = screenshot();
            return outlineShown(shot) && shot.pixel(inCaption) == captionBack;
        }),
            "no outline and seconds");
    } else {
        // Nothing of the program on the screen: the overlay has gone, and no window came.
        QVERIFY(waitFor([&] { return !overlayUp(); }));
        shot = screenshot();
        QVERIFY(views(m_program->processId()).isEmpty());
        QVERIFY(!outlineShown(shot));
    }
    ScreenshotArchive::save(
        shot, QStringLiteral("sway-%1-countdown").arg(qEnvironmentVariable("KESTROVA_PLATFORM")));
    const auto inside = ImageComparison::againstPattern(shot, region, region.topLeft());
    QVERIFY2(inside.matches, qPrintable(inside.message));

    // A window of the test's own comes up; sway floats it in the output's middle, over part of
    // the region.
    ProgramUnderTest probe(qEnvironmentVariable("KESTROVA_PROBE"));
    probe.setEnvironmentVariable(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    QVERIFY2(probe.start(), qPrintable(probe.errorString()));
    // sway names the window's place before it has put its title bar over it: the place counts
    // once it has stayed the same for a moment.
    QRect probeContent;
    QVERIFY(waitFor([&] {
        const QList<View> before = views(probe.processId());
        QThread::msleep(200);
        const QList<View> after = views(probe.processId());
        if (before.size() != 1 || after.size() != 1 || before[0].content != after[0].content)
            return false;
        probeContent = after[0].content;
        return WindowLooks::drawn(screenshot(), probeContent);
    }));
    const QRect covered = probeContent.intersected(region);
    QVERIFY(!covered.isEmpty());
    // A press inside the region reaches the window there.
    QVERIFY(click(covered.center()));
    const QPoint local = covered.center() - probeContent.topLeft();
    QVERIFY2(probe.waitForLine(QStringLiteral("press 1 %1 %2").arg(local.x()).arg(local.y())),
        qPrintable(probe.errorString()));
    // The compositor draws its cursor into the screen: it goes away from the region.
    QVERIFY(pointer(arriveAt(QPoint(10, 10))));
    QThread::msleep(300);
    const QImage during = screenshot();
    QVERIFY2(countdown.elapsed() < 7500, qPrintable(QString::number(countdown.elapsed())));
    QCOMPARE(outlineShown(during), onX11());
    ScreenshotArchive::save(during,
        QStringLiteral("sway-%1-countdown-over-a-window")
            .arg(qEnvironmentVariable("KESTROVA_PLATFORM")));

    const std::optional<int> exit = m_program->waitForExit(20000);
    QVERIFY2(exit.has_value(), qPrintable(m_program->errorString()));
    QCOMPARE(*exit, 0);
    QVERIFY(countdown.elapsed() >= 8000);
    QImageReader reader(m_file);
    const QImage picture = reader.read();
    QCOMPARE(picture.size(), region.size());
    const auto outcome = ImageComparison::againstImage(
        picture.convertToFormat(QImage::Format_RGB32), during.copy(region));
    QVERIFY2(outcome.matches, qPrintable(outcome.message));
    QCOMPARE(picture.pixel(covered.center() - region.topLeft()), probeGreen);
}

void SwayCountdownTest::pressOnTheCountdownTakesNothing()
{
    if (!onX11())
        QSKIP("on Qt's Wayland platform the countdown shows nothing to press");
    QVERIFY2(startToCountdown(QStringLiteral("20")), qPrintable(m_program->errorString()));
    QImage shot;
    QVERIFY2(waitFor([&] { return outlineShown(shot = screenshot()); }), "no outline");
    QElapsedTimer clock;
    clock.start();
    QVERIFY(click(inCaption));
    const std::optional<int> exit = m_program->waitForExit(15000);
    QVERIFY2(exit.has_value(), qPrintable(m_program->errorString()));
    QCOMPARE(*exit, 1);
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    const QString complaint = QString::fromLocal8Bit(m_program->standardError());
    QVERIFY2(complaint.endsWith(QStringLiteral("kestrova：已取消，没有写入图片\n")),
        qPrintable(complaint));
    QVERIFY(!QFile::exists(m_file));
    QVERIFY(!outlineShown(screenshot()));
}

QTEST_GUILESS_MAIN(SwayCountdownTest)
#include "sway_countdown_e2e_test.moc"
