// The program on a headless GNOME Shell or KWin session (KESTROVA_DESKTOP says which), on Qt's
// Wayland platform or as an X11 client under Xwayland (KESTROVA_PLATFORM), reading the desktop
// through the desktop's real portal; driven with the desktop's own remote input and read with
// its own screenshots, against the known pattern that it shows beneath every window.

#include "DesktopSession.h"
#include "PatternChecks.h"
#include "harness/ProgramUnderTest.h"
#include "harness/ScreenshotArchive.h"
#include "support/DesktopPattern.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>

using namespace DesktopSession;
using namespace PatternChecks;

class DesktopTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // The first ones run in a session whose portal has not yet been asked for a screenshot.
    void firstUseWaitsForTheUsersAnswer();
    void questionGivenUpByThePortal();
    void refusalIsTheUsers_data();
    void refusalIsTheUsers();
    void overlayIsTheFrozenDesktopOnEveryOutput();
    void marksAcrossTheOutputs_data();
    void marksAcrossTheOutputs();
    void mainWindowNeverInThePicture();

private:
    bool start();
    bool pressStart();
    bool startCapture();
    bool finishCapture(const QString &keyName);
    bool pictureShown(const QRect &region, const QString &keepAs = QString());
    // `main` is where the main window stood before Start was pressed.
    bool boxInsteadOfOverlay(const QRect &main, const QRect &picture);
    // Marks `region` with a drag and takes it with Return.
    bool take(const QRect &region);
    // Where the screen differs from the bare desktop: the program's windows.
    QRect programArea(const QImage &shot) const;
    QRect steadyProgramArea();
    bool dimmed(const QImage &shot) const;
    bool fail(const QString &message, const QImage &shot = QImage());
    // The same for a failed check: the message, with where the screen was kept.
    QString reason(const QString &message, const QImage &shot = QImage());
    // What comparisons with the desktop leave out: the selection's marks, the desktop's own
    // marks (GNOME's top bar), the layout's places beyond every output, and the cursor, which
    // KWin's portal draws into the desktop's picture.
    QRegion notCompared() const;

    std::unique_ptr<ProgramUnderTest> m_program;
    QImage m_bare;
    QRegion m_desktopMarks;
    QRegion m_beyondOutputs;
    QList<QRect> m_outputs;
    // Whether a test has shown another picture on the desktop, which its end takes away.
    bool m_desktopChanged = false;
    // The selection the overlay shows when it comes: the first one, or the last one taken.
    QRect m_selection;
    QStringList m_pictures;
    QString m_error;
};

namespace {

// A screenshot shows a dialog of the desktop's own over a dimmed screen where this pixel of
// the pattern is at most this share as bright.
constexpr double dimmedShare = 0.8;

// Whether `shot` is `beneath` seen through white of one strength all over, as GNOME's portal
// flashes the screen once it has taken a screenshot; the places in `except` do not count.
bool flashedOver(const QImage &shot, const QImage &beneath, const QRegion &except)
{
    double least = 1;
    double most = 0;
    for (int y = 7; y < shot.height(); y += 41) {
        for (int x = 11; x < shot.width(); x += 43) {
            if (except.contains(QPoint(x, y)))
                continue;
            const QRgb seen = shot.pixel(x, y);
            const QRgb below = beneath.pixel(x, y);
            const int seenChannels[] = { qRed(seen), qGreen(seen), qBlue(seen) };
            const int belowChannels[] = { qRed(below), qGreen(below), qBlue(below) };
            for (int channel = 0; channel < 3; ++channel) {
                const int under = belowChannels[channel];
                if (under > 200)
                    continue;
                const double strength = double(seenChannels[channel] - under) / double(255 - under);
                least = std::min(least, strength);
                most = std::max(most, strength);
            }
        }
    }
    return least > 0.01 && most - least < 0.05;
}

} // namespace

bool DesktopTest::fail(const QString &message, const QImage &shot)
{
    m_error = message;
    if (!shot.isNull()) {
        m_error += QStringLiteral("; the screen is in ")
            + ScreenshotArchive::save(shot,
                QStringLiteral("%1-%2-%3")
                    .arg(desktop(), qEnvironmentVariable("KESTROVA_PLATFORM"),
                        QString::fromLatin1(QTest::currentTestFunction())));
    }
    if (m_program)
        m_error += QStringLiteral("\n") + m_program->errorString();
    return false;
}

QString DesktopTest::reason(const QString &message, const QImage &shot)
{
    fail(message, shot);
    return m_error;
}

QRegion DesktopTest::notCompared() const
{
    return selectionMarks(m_selection) + m_desktopMarks + m_beyondOutputs + cursorBox(pointerAt());
}

void DesktopTest::initTestCase()
{
    QVERIFY2(desktop() == QLatin1String("gnome") || desktop() == QLatin1String("kwin"),
        "run through with-display --session gnome or kwin");
    const QRect whole(QPoint(0, 0), layout());
    m_beyondOutputs = QRegion(whole) - firstOutput() - secondOutput();
    m_outputs = { firstOutput() };
    if (!secondOutput().isEmpty())
        m_outputs << secondOutput();
    // GNOME Shell starts in its overview.
    if (onGnome())
        QVERIFY(key(QStringLiteral("Escape")));
    // The desktop is bare once the pattern shows everywhere but on the desktop's own marks at
    // the top of the first output (GNOME's top bar), and stays so: the notifications that a
    // session shows as it starts have gone. GNOME keeps a notification up until the user has
    // been seen at work while it shows: the pointer moves meanwhile.
    const QImage pattern = DesktopPattern::image(layout());
    QImage previous;
    int moves = 0;
    const bool bare = waitFor(
        [&] {
            const QPoint aside = parkingPlace() + QPoint(++moves % 2, 0);
            input(
                { QStringLiteral("move"), QString::number(aside.x()), QString::number(aside.y()) });
            const QImage shot = screenshot();
            const QRect marks = differingArea(shot, pattern, m_beyondOutputs);
            const bool steady = !shot.isNull() && shot == previous;
            previous = shot;
            m_bare = shot;
            m_desktopMarks = QRegion(marks);
            return steady && (marks.isEmpty() || marks.bottom() < 40);
        },
        90000);
    QVERIFY2(bare,
        qPrintable(reason(QStringLiteral("the desktop never came to show the pattern"), m_bare)));
    m_pictures = pictureFiles();
}

void DesktopTest::init()
{
    m_program = std::make_unique<ProgramUnderTest>();
    m_program->setEnvironmentVariable(
        QStringLiteral("QT_QPA_PLATFORM"), qEnvironmentVariable("KESTROVA_PLATFORM"));
    m_selection = firstSelection;
    m_error.clear();
    // Out of the way of the regions marked, which the cursor in KWin's pictures would cover.
    QVERIFY(parkPointer());
}

void DesktopTest::cleanup()
{
    m_program.reset();
    if (m_desktopChanged)
        QVERIFY(showOnTheDesktop(QImage()));
    m_desktopChanged = false;
    waitFor([this] { return programArea(screenshot()).isEmpty(); }, 10000);
    // Nothing that a capture read through the portal is left anywhere: neither in the user's
    // pictures, where GNOME's and Plasma's portals save every screenshot, nor elsewhere.
    QCOMPARE(pictureFiles(), m_pictures);
}

QRect DesktopTest::programArea(const QImage &shot) const
{
    return differingArea(shot, m_bare, m_desktopMarks + m_beyondOutputs);
}

QRect DesktopTest::steadyProgramArea()
{
    QImage previous;
    QRect area;
    waitFor([&] {
        const QImage shot = screenshot();
        const bool steady = !shot.isNull() && shot == previous;
        previous = shot;
        area = programArea(shot);
        return steady && !area.isEmpty();
    });
    return area;
}

bool DesktopTest::dimmed(const QImage &shot) const
{
    const QPoint at(firstOutput().center());
    return !shot.isNull() && qGray(shot.pixel(at)) < qGray(m_bare.pixel(at)) * dimmedShare;
}

bool DesktopTest::start()
{
    if (!m_program->start())
        return fail(QStringLiteral("the program did not start"));
    const QRect greeting = steadyProgramArea();
    if (greeting.isEmpty())
        return fail(QStringLiteral("no greeting box"), screenshot());
    if (!key(QStringLiteral("Return")))
        return fail(QStringLiteral("the input tool failed"));
    // The greeting goes and the main window comes in another place.
    QRect main;
    if (!waitFor([&] {
            main = steadyProgramArea();
            return !main.isEmpty() && main != greeting;
        }))
        return fail(QStringLiteral("the main window did not come"), screenshot());
    QThread::msleep(300);
    return true;
}

bool DesktopTest::pressStart()
{
    // Start has the keyboard in the main window, which has it on the desktop: a Wayland
    // client's place is the desktop's own secret.
    return key(QStringLiteral("space")) || fail(QStringLiteral("the input tool failed"));
}

// Presses Start and waits for the overlay. Until it comes the screen shows the desktop, with the
// main window on it as long as that has not gone, and on GNOME the portal's flash; once it
// comes it is the frozen desktop from its first picture on: nothing black, nothing over it.
bool DesktopTest::startCapture()
{
    const QRect main = programArea(screenshot()).adjusted(-40, -40, 40, 40);
    if (!pressStart())
        return false;
    QImage shot;
    bool overlayUp = false;
    if (!waitFor([&] {
            shot = screenshot();
            if (shot.isNull())
                return false;
            overlayUp = readoutShown(shot, m_selection);
            if (overlayUp)
                return true;
            // KWin's portal draws the cursor into the frozen picture, which may show before the
            // overlay's marks do.
            const QRect other = differingArea(
                shot, m_bare, m_desktopMarks + m_beyondOutputs + cursorBox(pointerAt()));
            if (!other.isEmpty() && !main.contains(other)
                && !(onGnome() && flashedOver(shot, m_bare, notCompared()))) {
                fail(QStringLiteral("before the overlay the screen showed more than the desktop "
                                    "and the main window: within (%1, %2) %3 x %4")
                         .arg(other.x())
                         .arg(other.y())
                         .arg(other.width())
                         .arg(other.height()),
                    shot);
                return true;
            }
            return false;
        }))
        return fail(QStringLiteral("the overlay did not come"), shot);
    if (!overlayUp)
        return false;
    const QString differing = differences(shot, notCompared());
    if (!differing.isEmpty() && !(onGnome() && flashedOver(shot, m_bare, notCompared())))
        return fail(QStringLiteral("the overlay's first picture: ") + differing, shot);
    return true;
}

bool DesktopTest::finishCapture(const QString &keyName)
{
    if (!key(keyName))
        return fail(QStringLiteral("the input tool failed"));
    QImage shot;
    if (!waitFor([&] {
            shot = screenshot();
            return !shot.isNull() && !readoutShown(shot, m_selection)
                && !programArea(shot).isEmpty();
        }))
        return fail(
            QStringLiteral("the overlay stayed or the main window did not come back"), shot);
    steadyProgramArea();
    QThread::msleep(300);
    return true;
}

// Whether the main window comes to show the pattern's `region`. The last screenshot is kept when
// it does not, for the failure to explain itself, and under `keepAs` when it does.
bool DesktopTest::pictureShown(const QRect &region, const QString &keepAs)
{
    QImage shot;
    if (waitFor([&] {
            shot = screenshot();
            return !shot.isNull() && findShown(shot, layout(), region).has_value();
        })) {
        if (!keepAs.isEmpty())
            ScreenshotArchive::save(shot,
                QStringLiteral("%1-%2-%3")
                    .arg(desktop(), qEnvironmentVariable("KESTROVA_PLATFORM"), keepAs));
        return true;
    }
    return fail(QStringLiteral("the main window does not show the region (%1, %2) %3 x %4")
                    .arg(region.x())
                    .arg(region.y())
                    .arg(region.width())
                    .arg(region.height()),
        shot);
}

// Start has been pressed where the portal refuses: a box comes beside the main window, which
// stays and shows `picture` (where there is one) all the while, no overlay comes at all, and
// Return takes the box away.
bool DesktopTest::boxInsteadOfOverlay(const QRect &main, const QRect &picture)
{
    // The main window's shadow grows and shrinks as it gains and loses the focus, and where it
    // was hidden for the portal's screenshot the desktop places it anew when it comes back.
    const auto mainAlone = [&main](const QRect &area) {
        return area.width() <= main.width() + 40 && area.height() <= main.height() + 40;
    };
    bool overlaySeen = false;
    QImage shot;
    if (!waitFor([&] {
            shot = screenshot();
            overlaySeen = overlaySeen || readoutShown(shot, m_selection);
            const QRect area = programArea(shot);
            return !dimmed(shot) && !area.isEmpty() && !mainAlone(area);
        }))
        return fail(QStringLiteral("no box came"), shot);
    const QRect withBox = steadyProgramArea();
    // Kept for people to look at: the box with its words.
    const char *tag = QTest::currentDataTag();
    ScreenshotArchive::save(screenshot(),
        QStringLiteral("%1-%2-box-%3")
            .arg(desktop(), qEnvironmentVariable("KESTROVA_PLATFORM"),
                QString::fromLatin1(tag ? tag : QTest::currentTestFunction()))
            .replace(QLatin1Char(' '), QLatin1Char('-')));
    if (!picture.isEmpty() && !pictureShown(picture))
        return fail(QStringLiteral("the previous picture is not shown beside the box: ") + m_error);
    // The box stays until it is answered.
    QThread::msleep(500);
    shot = screenshot();
    if (readoutShown(shot, m_selection) || overlaySeen)
        return fail(QStringLiteral("an overlay came"), shot);
    if (programArea(shot) != withBox)
        return fail(QStringLiteral("the box did not stay"), shot);
    if (!key(QStringLiteral("Return")))
        return fail(QStringLiteral("the input tool failed"));
    QRect left;
    if (!waitFor([&] {
            left = steadyProgramArea();
            return mainAlone(left);
        }))
        return fail(
            QStringLiteral("the box did not go: the program's windows stand within (%1, %2) "
                           "%3 x %4, the main window stood within (%5, %6) %7 x %8")
                .arg(left.x())
                .arg(left.y())
                .arg(left.width())
                .arg(left.height())
                .arg(main.x())
                .arg(main.y())
                .arg(main.width())
                .arg(main.height()),
            screenshot());
    return true;
}

bool DesktopTest::take(const QRect &region)
{
    // A press inside the last selection's frame or on one of its handles would move the frame
    // or its corner: a click far off first makes a small frame there.
    const QRect last = m_selection.adjusted(-6, -6, 6, 6);
    if (last.contains(region.topLeft()) && !click(parkingPlace()))
        return fail(QStringLiteral("the input tool failed"));
    if (!drag(region.topLeft(), region.bottomRight()))
        return fail(QStringLiteral("the input tool failed"));
    if (!finishCapture(QStringLiteral("Return")))
        return false;
    m_selection = region;
    return parkPointer() || fail(QStringLiteral("the input tool failed"));
}

void DesktopTest::firstUseWaitsForTheUsersAnswer()
{
    if (!onGnome())
        QSKIP("KWin's portal asks nothing before a screenshot");
    QVERIFY(keepScreenshotPermission(QString()));
    QVERIFY2(start(), qPrintable(m_error));
    QVERIFY2(pressStart(), qPrintable(m_error));
    // The desktop asks the user, over a dimmed screen.
    QImage shot;
    QVERIFY2(waitFor([&] {
        shot = screenshot();
        return dimmed(shot);
    }),
        qPrintable(reason(QStringLiteral("the desktop did not ask"), shot)));
    // The user takes longer than the ten seconds the program once gave the portal: the question
    // stays, and nothing comes over or instead of it. (The portal itself gives the question 25
    // seconds, see questionGivenUpByThePortal.)
    QElapsedTimer asked;
    asked.start();
    while (asked.elapsed() < 12000) {
        QThread::msleep(500);
        shot = screenshot();
        QVERIFY2(dimmed(shot) && !readoutShown(shot, m_selection),
            qPrintable(reason(
                QStringLiteral("the question went after %1 ms").arg(asked.elapsed()), shot)));
    }
    // Allow: the overlay comes, the desktop as it was, without the main window.
    QVERIFY(input({ QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("key"),
        QStringLiteral("Return") }));
    QVERIFY2(waitFor([&] {
        shot = screenshot();
        return readoutShown(shot, m_selection);
    }),
        qPrintable(reason(QStringLiteral("no overlay came after the answer"), shot)));
    QVERIFY2(waitFor([&] { return differences(screenshot(), notCompared()).isEmpty(); }),
        qPrintable(differences(screenshot(), notCompared())));
    QVERIFY2(finishCapture(QStringLiteral("Escape")), qPrintable(m_error));
    // The answer is kept: the next capture asks no more.
    QVERIFY2(startCapture(), qPrintable(m_error));
    QVERIFY2(finishCapture(QStringLiteral("Escape")), qPrintable(m_error));
}

// xdg-desktop-portal waits for the desktop's question only the 25 s that D-Bus gives a call by
// default; past that it gives the request up and never answers it, even where the user answers
// the question later. The program does not wait for ever with its window hidden: it says so in
// a box, beside the main window, once the question has been answered or taken away.
void DesktopTest::questionGivenUpByThePortal()
{
    if (!onGnome())
        QSKIP("KWin's portal asks nothing before a screenshot");
    QVERIFY(keepScreenshotPermission(QString()));
    QVERIFY2(start(), qPrintable(m_error));
    const QRect main = steadyProgramArea();
    QVERIFY2(pressStart(), qPrintable(m_error));
    QImage shot;
    QVERIFY2(waitFor([&] {
        shot = screenshot();
        return dimmed(shot);
    }),
        qPrintable(reason(QStringLiteral("the desktop did not ask"), shot)));
    // Past the portal's 25 s and the program's room beyond them.
    QThread::msleep(32000);
    // The late answer goes nowhere: Deny has the keyboard.
    QVERIFY(key(QStringLiteral("Return")));
    QVERIFY2(boxInsteadOfOverlay(main, QRect()), qPrintable(m_error));
    QVERIFY(m_program->isRunning());
}

void DesktopTest::refusalIsTheUsers_data()
{
    QTest::addColumn<bool>("asked");
    QTest::newRow("denied in the desktop's question") << true;
    QTest::newRow("denied before") << false;
}

void DesktopTest::refusalIsTheUsers()
{
    QFETCH(bool, asked);
    if (!onGnome())
        QSKIP("KWin's portal cannot be made to refuse: it keeps no answer of the user's");
    QVERIFY(keepScreenshotPermission(QStringLiteral("yes")));
    QVERIFY2(start(), qPrintable(m_error));
    // A picture first.
    const QRect region(300, 200, 101, 61);
    QVERIFY2(startCapture(), qPrintable(m_error));
    QVERIFY2(take(region), qPrintable(m_error));
    QVERIFY2(pictureShown(region), qPrintable(m_error));
    QVERIFY(keepScreenshotPermission(asked ? QString() : QStringLiteral("no")));
    const QRect main = steadyProgramArea();
    QVERIFY2(pressStart(), qPrintable(m_error));
    if (asked) {
        QImage shot;
        QVERIFY2(waitFor([&] {
            shot = screenshot();
            return dimmed(shot);
        }),
            qPrintable(reason(QStringLiteral("the desktop did not ask"), shot)));
        // Deny has the keyboard.
        QVERIFY(key(QStringLiteral("Return")));
    }
    QVERIFY2(boxInsteadOfOverlay(main, region), qPrintable(m_error));
    // The program runs on, and reads the desktop again once it may.
    QVERIFY(keepScreenshotPermission(QStringLiteral("yes")));
    QVERIFY2(startCapture(), qPrintable(m_error));
    QVERIFY2(finishCapture(QStringLiteral("Escape")), qPrintable(m_error));
    QVERIFY2(pictureShown(region), qPrintable(m_error));
    QVERIFY(m_program->isRunning());
}

void DesktopTest::overlayIsTheFrozenDesktopOnEveryOutput()
{
    if (onGnome())
        QVERIFY(keepScreenshotPermission(QStringLiteral("yes")));
    QVERIFY2(start(), qPrintable(m_error));
    QVERIFY2(startCapture(), qPrintable(m_error));
    QImage overlay;
    QVERIFY2(waitFor([&] {
        overlay = screenshot();
        return differences(overlay, notCompared()).isEmpty();
    }),
        qPrintable(differences(overlay, notCompared())));
    QCOMPARE(missingFrameSides(overlay, m_desktopMarks), QString());
    ScreenshotArchive::save(overlay,
        QStringLiteral("%1-%2-overlay").arg(desktop(), qEnvironmentVariable("KESTROVA_PLATFORM")));
    // The desktop changes beneath the overlay, on every output; the overlay does not.
    QImage other(layout(), QImage::Format_RGB32);
    other.fill(qRgb(40, 90, 160));
    QVERIFY(showOnTheDesktop(other));
    m_desktopChanged = true;
    for (int look = 0; look < 3; ++look) {
        QThread::msleep(700);
        const QImage shot = screenshot();
        QVERIFY2(differences(shot, notCompared()).isEmpty(),
            qPrintable(reason(QStringLiteral("the overlay followed the desktop: ")
                    + differences(shot, notCompared()),
                shot)));
    }
    // The mouse marks on the frozen picture, which the main window then shows.
    const QRect region(300, 200, 101, 61);
    QVERIFY2(take(region), qPrintable(m_error));
    // The desktop did change, on every output: away from the windows, which the desktops put
    // in the middle or at the top.
    const auto desktopShows = [&](const QImage &shot, const QImage &picture) {
        return !shot.isNull()
            && std::all_of(m_outputs.begin(), m_outputs.end(), [&](const QRect &output) {
                   const QPoint away = output.bottomLeft() + QPoint(60, -60);
                   return shot.pixel(away) == picture.pixel(away);
               });
    };
    QImage changed;
    QVERIFY2(waitFor([&] {
        changed = screenshot();
        return desktopShows(changed, other);
    }),
        qPrintable(reason(QStringLiteral("the desktop did not change"), changed)));
    QVERIFY(showOnTheDesktop(QImage()));
    m_desktopChanged = false;
    QVERIFY2(waitFor([&] {
        changed = screenshot();
        return desktopShows(changed, m_bare);
    }),
        qPrintable(reason(QStringLiteral("the pattern did not come back"), changed)));
    QVERIFY2(pictureShown(region), qPrintable(m_error));
}

void DesktopTest::marksAcrossTheOutputs_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("step");
    QTest::addColumn<QRect>("region");
    // Given with the region they mark as offsets from the outputs' seam, small enough for the
    // main window's own size to show whole. A frame drawn left and up takes the pixel where it
    // was pressed in as well.
    QTest::newRow("in one jump onto the second output")
        << QPoint(-80, 300) << QPoint(70, 400) << 0 << QRect(-80, 300, 151, 101);
    QTest::newRow("in small steps onto the second output")
        << QPoint(-60, 300) << QPoint(60, 400) << 5 << QRect(-60, 300, 121, 101);
    QTest::newRow("in small steps onto the first output")
        << QPoint(60, 500) << QPoint(-60, 440) << 5 << QRect(-60, 440, 122, 62);
    QTest::newRow("on the second output")
        << QPoint(120, 500) << QPoint(220, 560) << 0 << QRect(120, 500, 101, 61);
}

void DesktopTest::marksAcrossTheOutputs()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, step);
    QFETCH(QRect, region);
    if (secondOutput().isEmpty())
        QSKIP("needs a second output");
    if (onGnome())
        QVERIFY(keepScreenshotPermission(QStringLiteral("yes")));
    QVERIFY2(start(), qPrintable(m_error));
    QVERIFY2(startCapture(), qPrintable(m_error));
    const QPoint seam(secondOutput().left(), 0);
    QVERIFY(step == 0 ? drag(from + seam, to + seam) : dragInSteps(from + seam, to + seam, step));
    QVERIFY2(finishCapture(QStringLiteral("Return")), qPrintable(m_error));
    QVERIFY(parkPointer());
    QVERIFY2(pictureShown(region.translated(seam)), qPrintable(m_error));
}

void DesktopTest::mainWindowNeverInThePicture()
{
    if (onGnome())
        QVERIFY(keepScreenshotPermission(QStringLiteral("yes")));
    QVERIFY2(start(), qPrintable(m_error));
    for (int capture = 0; capture < 10; ++capture) {
        // A region under the main window, as much of it as the viewport shows whole.
        const QRect main = steadyProgramArea();
        QRect region(main.topLeft() + QPoint(10, 10), QSize(120, 90));
        if (m_desktopMarks.intersects(region))
            region.moveTop(m_desktopMarks.boundingRect().bottom() + 1);
        const QString step = QStringLiteral("capture %1: ").arg(capture);
        QVERIFY2(startCapture(), qPrintable(step + m_error));
        QVERIFY2(waitFor([&] { return differences(screenshot(), notCompared()).isEmpty(); }),
            qPrintable(step + differences(screenshot(), notCompared())));
        QVERIFY2(take(region), qPrintable(step + m_error));
        QVERIFY2(pictureShown(region), qPrintable(step + m_error));
    }
}

QTEST_GUILESS_MAIN(DesktopTest)
#include "desktop_e2e_test.moc"
