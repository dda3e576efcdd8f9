// Replays mouse gestures of 10,000 motions each on the overlay over a 3840 x 2160 desktop and
// prints, for each gesture, the time per motion - split into the handler and the painting that
// follows it - and the area repainted per motion on the picture.
//
//   overlay_motion_bench [motions]
//
// It runs the whole program on Qt's offscreen platform with a screen of 3840 x 2160 pixels and a
// generated desktop of that size: Start, the overlay's modal loop, and inside it a new frame
// drawn across the screen, that frame carried around, and its corner handle 2 dragged; then, with
// the loupe on (key Z), the pointer passing over the picture with no button held, which moves the
// loupe alone, and the new frame drawn again. After every motion the pending events are
// processed, so that each motion's repaint really happens before the next one. For comparison it
// also repaints the whole picture once.
// Build with -DCMAKE_BUILD_TYPE=Release for figures that mean anything.

#include "app/Program.h"
#include "forms/MessageBox.h"
#include "forms/Screen.h"
#include "forms/TestingWidgets.h"
#include "platform/screen/Desktop.h"
#include "platform/screen/ImageScreenSource.h"
#include "support/DesktopPattern.h"
#include "support/PaintMeter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int screenWidth = 3840;
constexpr int screenHeight = 2160;
constexpr int defaultMotions = 10000;
constexpr int wholeRepaints = 21;

struct Figures
{
    int motions = 0;
    qint64 handlerNs = 0;
    qint64 paintNs = 0;
    qint64 area = 0;
    int paints = 0;
    qint64 releaseNs = 0;
    qint64 releaseArea = 0;
};

// From 0 up to 1 and back to 0 again over `period` steps.
double triangle(int step, int period)
{
    const double phase = double(step % period) / period;
    return phase < 0.5 ? 2 * phase : 2 - 2 * phase;
}

// Sends `motions` moves to `target` at the places `at` gives (in the target's coordinates),
// each followed by the processing of what it caused, and then the release of `button` (none for
// Qt::NoButton).
Figures replay(QWidget *target, PaintMeter &meter, int motions,
    const std::function<QPoint(int)> &at, Qt::MouseButton button)
{
    Figures figures;
    figures.motions = motions;
    QCoreApplication::processEvents();
    meter.reset();
    QElapsedTimer clock;
    for (int i = 1; i <= motions; ++i) {
        clock.start();
        QTest::mouseMove(target, at(i));
        figures.handlerNs += clock.nsecsElapsed();
        clock.start();
        QCoreApplication::processEvents();
        figures.paintNs += clock.nsecsElapsed();
    }
    figures.area = meter.area;
    figures.paints = meter.paints;
    meter.reset();
    if (button == Qt::NoButton)
        return figures;
    clock.start();
    QTest::mouseRelease(target, button, Qt::NoModifier, at(motions));
    QCoreApplication::processEvents();
    figures.releaseNs = clock.nsecsElapsed();
    figures.releaseArea = meter.area;
    return figures;
}

void print(const char *gesture, const Figures &f)
{
    const double n = f.motions;
    std::printf("%-16s %9.2f %9.2f %9.2f %12.0f %8d %10.1f %12lld\n", gesture,
        f.handlerNs / n / 1e3, f.paintNs / n / 1e3, (f.handlerNs + f.paintNs) / n / 1e3, f.area / n,
        f.paints, f.releaseNs / 1e3, static_cast<long long>(f.releaseArea));
}

bool writeScreenConfiguration(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray json = QByteArrayLiteral("{ \"screens\": [ { \"name\": \"bench\", \"x\": 0, "
                                              "\"y\": 0, \"width\": ")
        + QByteArray::number(screenWidth) + QByteArrayLiteral(", \"height\": ")
        + QByteArray::number(screenHeight)
        + QByteArrayLiteral(", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 } ] }");
    return file.write(json) == json.size();
}

} // namespace

int main(int argc, char **argv)
{
    const int motions = argc > 1 ? std::max(1, std::atoi(argv[1])) : defaultMotions;
    QTemporaryDir folder;
    const QString configuration = folder.filePath(QStringLiteral("screens.json"));
    if (!folder.isValid() || !writeScreenConfiguration(configuration)) {
        std::fprintf(stderr, "overlay_motion_bench: cannot write the screen configuration\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(configuration));
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication application(argc, argv);

    forms::Screen::setTwipsPerPixel(15, 15);
    platform::installScreenSource(std::make_unique<platform::ImageScreenSource>(
        DesktopPattern::image(QSize(screenWidth, screenHeight))));
    forms::setMessageBoxHandler([](const forms::MessageBoxRequest &) { return forms::vbOK; });
    Program program;
    program.start();
    frmFullScr &overlay = program.overlay;

    Figures draw;
    Figures move;
    Figures handle;
    Figures hoverLoupe;
    Figures drawLoupe;
    qint64 wholeNs = 0;
    qint64 wholeArea = 0;
    QSize shownSize;
    bool ran = false;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!overlay.isShowingModally())
            return;
        poll.stop();
        ran = true;
        QWidget *pic = forms::contentWidgetOf(overlay.pic);
        shownSize = forms::widgetOf(overlay)->size();
        QTest::qWait(50);
        PaintMeter meter;
        pic->installEventFilter(&meter);

        // The whole picture, for comparison: the median of a few repaints.
        std::vector<qint64> wholeTimes;
        for (int i = 0; i < wholeRepaints; ++i) {
            meter.reset();
            QElapsedTimer clock;
            clock.start();
            pic->update();
            QCoreApplication::processEvents();
            wholeTimes.push_back(clock.nsecsElapsed());
            wholeArea = meter.area;
        }
        std::sort(wholeTimes.begin(), wholeTimes.end());
        wholeNs = wholeTimes[wholeTimes.size() / 2];

        // A new frame drawn from (200, 150) out to the far corner of the screen and back, twice.
        QTest::mousePress(pic, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
        draw = replay(
            pic, meter, motions,
            [motions](int i) {
                const double out = triangle(i, std::max(2, motions / 2));
                return QPoint(201 + int(out * 3400), 151 + int(out * 1850));
            },
            Qt::LeftButton);

        // A frame of 3401 x 1851 pixels carried around its middle. The draw above ended back at
        // its press point, which made the 36 x 36 frame of a click there.
        QTest::mousePress(pic, Qt::LeftButton, Qt::NoModifier, QPoint(150, 100));
        QTest::mouseMove(pic, QPoint(3550, 1950));
        QTest::mouseRelease(pic, Qt::LeftButton, Qt::NoModifier, QPoint(3550, 1950));
        QTest::mousePress(pic, Qt::LeftButton, Qt::NoModifier, QPoint(1900, 1075));
        move = replay(
            pic, meter, motions,
            [](int i) {
                // One pixel across with every motion, and now and then one down or up.
                return QPoint(
                    1700 + int(triangle(i, 800) * 400), 1000 + int(triangle(i + 200, 800) * 150));
            },
            Qt::LeftButton);

        // Its corner handle 2 dragged in towards the middle and out again.
        QWidget *node = forms::contentWidgetOf(overlay.Node[2]);
        const QPoint grip = node->mapTo(pic, QPoint(3, 3));
        QTest::mousePress(node, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        handle = replay(
            node, meter, motions,
            [&](int i) {
                const double in = triangle(i, 2000);
                return node->mapFrom(pic, grip - QPoint(int(in * 1500), int(in * 800)));
            },
            Qt::LeftButton);

        // The loupe on: first the pointer alone across the screen and back, then the new frame
        // drawn as above.
        QWindow *window = forms::widgetOf(overlay)->windowHandle();
        QTest::keyClick(window, Qt::Key_Z);
        hoverLoupe = replay(
            pic, meter, motions,
            [motions](int i) {
                const double out = triangle(i, std::max(2, motions / 2));
                return QPoint(300 + int(out * 3200), 250 + int(out * 1700));
            },
            Qt::NoButton);
        QTest::mousePress(pic, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
        drawLoupe = replay(
            pic, meter, motions,
            [motions](int i) {
                const double out = triangle(i, std::max(2, motions / 2));
                return QPoint(201 + int(out * 3400), 151 + int(out * 1850));
            },
            Qt::LeftButton);

        pic->removeEventFilter(&meter);
        QTest::keyClick(window, Qt::Key_Return);
    });
    poll.start();
    program.capture.cmdStart_Click();
    if (!ran) {
        std::fprintf(stderr, "overlay_motion_bench: the overlay did not come up\n");
        return 1;
    }

    std::printf("overlay          %d x %d pixels on the offscreen platform\n", shownSize.width(),
        shownSize.height());
    std::printf("motions          %d per gesture, each followed by its repaint\n", motions);
    std::printf("whole picture    %.1f us to repaint %lld pixels\n\n", wholeNs / 1e3,
        static_cast<long long>(wholeArea));
    std::printf("%-16s %9s %9s %9s %12s %8s %10s %12s\n", "gesture", "handler", "paint", "total",
        "pixels", "paints", "release", "release");
    std::printf("%-16s %9s %9s %9s %12s %8s %10s %12s\n", "", "us/motion", "us/motion", "us/motion",
        "per motion", "", "us", "pixels");
    print("draw a frame", draw);
    print("move the frame", move);
    print("drag handle 2", handle);
    print("hover, loupe on", hoverLoupe);
    print("draw, loupe on", drawLoupe);
    std::printf("\nbuild type       %s\n", KESTROVA_BENCH_BUILD_TYPE);
    return 0;
}
