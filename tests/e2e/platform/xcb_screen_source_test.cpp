#include "platform/ScreenBackends.h"
#include "platform/screen/Desktop.h"
#include "platform/screen/ImageSurface.h"
#include "platform/screen/x11/XcbScreenSource.h"
#include "platform/windowsystem/WindowSystem.h"
#include "platform/windowsystem/XcbConnection.h"

#include <QtTest>

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

using namespace platform;

namespace {

constexpr QRgb marker = 0xff010203u;

// The value an n-bit channel value widens to on an X server's screen of that precision.
int widened(int value, int bits)
{
    const int maximum = (1 << bits) - 1;
    return (value * 255 + maximum / 2) / maximum;
}

// The smallest 8-bit value that ImageMagick reduces to the n-bit `value`: it truncates when it
// fits colours to a screen of less precision, so a value from the middle of the range would
// lose a step on the way to the server.
int narrowsTo(int value, int bits)
{
    const int maximum = (1 << bits) - 1;
    return (value * 255 + maximum - 1) / maximum;
}

enum class Purpose { Shown, ReadBack };

// A picture whose colours the screen can hold exactly at its depth, so that the pixels read
// back are known exactly. At 24 bits nearly every pixel differs from its neighbours; at 16 bits
// the channels are 5-6-5 values, shown as values that reach the server unchanged and read back
// widened to eight bits; at 8 bits (a colormap) there are 64 colours in blocks.
QImage pattern(QSize size, int depth, Purpose purpose = Purpose::ReadBack)
{
    const auto channel = purpose == Purpose::Shown ? narrowsTo : widened;
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            if (depth >= 24) {
                line[x] = qRgb(x & 0xff, y & 0xff, (x * 7 + y * 13 + (x >> 8) * 31) & 0xff);
            } else if (depth == 16) {
                line[x] = qRgb(
                    channel(x % 32, 5), channel(y % 64, 6), channel((x / 32 + y / 64) % 32, 5));
            } else {
                const int block = (x / 40 + y / 30 * 7) % 64;
                line[x] = qRgb(
                    widened(block & 3, 2), widened((block >> 2) & 3, 2), widened(block >> 4, 2));
            }
        }
    }
    return image;
}

QString pixelText(QRgb pixel) { return QStringLiteral("%1").arg(pixel, 8, 16, QLatin1Char('0')); }

// Compares `actual` at `at` with `expected` pixel by pixel and the rest of `actual` with the
// marker, naming the first difference.
QString compareRead(const QImage &actual, const QImage &expected, QPoint at)
{
    const QRect copied(at, expected.size());
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb want
                = copied.contains(x, y) ? expected.pixel(x - at.x(), y - at.y()) : marker;
            if (actual.pixel(x, y) != want) {
                return QStringLiteral("pixel (%1, %2) of the target is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(pixelText(actual.pixel(x, y)), pixelText(want));
            }
        }
    }
    return {};
}

} // namespace

class XcbScreenSourceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsEveryPixel_data();
    void readsEveryPixel();
    void refusesAreasOffTheScreen();
    void isTheDesktopOnX11();
    void seesTheWindowManager();

private:
    QSize m_size;
    int m_depth = 0;
    QImage m_screen;
    QTemporaryDir m_folder;
};

void XcbScreenSourceTest::initTestCase()
{
    const QStringList size = qEnvironmentVariable("KESTROVA_SCREEN_SIZE").split(QLatin1Char('x'));
    QVERIFY2(size.size() == 2, "KESTROVA_SCREEN_SIZE must be WIDTHxHEIGHT");
    m_size = QSize(size[0].toInt(), size[1].toInt());
    m_depth = qEnvironmentVariableIntValue("KESTROVA_SCREEN_DEPTH");
    QVERIFY2(m_depth > 0, "KESTROVA_SCREEN_DEPTH must be the screen's bits per pixel");
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));

    // ImageMagick puts the picture on the root window as its background; with no window on
    // the screen the background is exactly what the screen shows.
    m_screen = pattern(m_size, m_depth);
    const QString file = m_folder.filePath(QStringLiteral("screen.png"));
    QVERIFY(pattern(m_size, m_depth, Purpose::Shown).save(file, "PNG"));
    QProcess display;
    display.start(QStringLiteral("/usr/bin/display"),
        { QStringLiteral("+dither"), QStringLiteral("-window"), QStringLiteral("root"), file });
    QVERIFY(display.waitForFinished(60000));
    // display says 1 even when it worked; the reads below show whether it did.
    QCOMPARE(display.exitStatus(), QProcess::NormalExit);
}

void XcbScreenSourceTest::readsEveryPixel_data()
{
    QTest::addColumn<bool>("sharedMemory");
    QTest::addColumn<int>("bandBytes");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("at");

    const QRect whole(QPoint(0, 0), m_size);
    const QRect part(13, 17, 301, 123);
    QTest::newRow("shared memory, whole screen") << true << 0 << whole << QPoint(0, 0);
    QTest::newRow("core requests, whole screen") << false << 0 << whole << QPoint(0, 0);
    // Bands of seven rows and a little, so that the last band is a short one.
    QTest::newRow("core requests in small bands")
        << false << (m_size.width() * 4 * 7 + 5) << whole << QPoint(0, 0);
    QTest::newRow("shared memory, part into the middle") << true << 0 << part << QPoint(5, 9);
    QTest::newRow("core requests, part into the middle") << false << 0 << part << QPoint(5, 9);
    QTest::newRow("shared memory, bottom-right pixel")
        << true << 0 << QRect(m_size.width() - 1, m_size.height() - 1, 1, 1) << QPoint(2, 3);
    QTest::newRow("core requests, odd width") << false << 0 << QRect(1, 2, 3, 5) << QPoint(0, 0);
}

void XcbScreenSourceTest::readsEveryPixel()
{
    QFETCH(bool, sharedMemory);
    QFETCH(int, bandBytes);
    QFETCH(QRect, area);
    QFETCH(QPoint, at);

    XcbScreenSource source({ sharedMemory, std::size_t(bandBytes) });
    QVERIFY(source.isValid());
    // Xvfb offers MIT-SHM and shares this machine's memory, so the segment must be used.
    QCOMPARE(source.usesSharedMemory(), sharedMemory);
    QCOMPARE(source.geometry(), QRect(QPoint(0, 0), m_size));

    QImage target(area.size() + QSize(at.x() + 4, at.y() + 6), QImage::Format_RGB32);
    target.fill(marker);
    QVERIFY(source.read(area, target, at));
    const QString problem = compareRead(target, m_screen.copy(area), at);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // A working segment is kept; falling back to core requests would hide a broken one.
    QCOMPARE(source.usesSharedMemory(), sharedMemory);
}

void XcbScreenSourceTest::refusesAreasOffTheScreen()
{
    for (const bool sharedMemory : { true, false }) {
        XcbScreenSource source({ sharedMemory, 0 });
        QImage target(20, 20, QImage::Format_RGB32);
        target.fill(marker);
        QVERIFY(!source.read(QRect(m_size.width() - 5, 0, 10, 10), target, QPoint(0, 0)));
        QVERIFY(compareRead(target, QImage(), QPoint(0, 0)).isEmpty());
        // A refused area is no reason to give up the segment.
        QCOMPARE(source.usesSharedMemory(), sharedMemory);
    }
}

void XcbScreenSourceTest::isTheDesktopOnX11()
{
    // With nothing installed, the desktop functions read the X server through their own
    // backend, clipped to the root window.
    useScreenBackends();
    installScreenSource(nullptr);
    const HWND desktop = GetDesktopWindow();
    RECT rect;
    QVERIFY(GetWindowRect(desktop, &rect));
    QCOMPARE(QSize(rect.right, rect.bottom), m_size);

    QImage target(120, 80, QImage::Format_RGB32);
    target.fill(marker);
    ImageSurface surface(&target);
    const HDC screen = GetDC(desktop);
    QVERIFY(BitBlt(
        &surface, 0, 0, 200, 200, screen, m_size.width() - 100, m_size.height() - 50, SRCCOPY));
    ReleaseDC(desktop, screen);
    const QString problem = compareRead(
        target, m_screen.copy(m_size.width() - 100, m_size.height() - 50, 100, 50), QPoint(0, 0));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void XcbScreenSourceTest::seesTheWindowManager()
{
    QVERIFY(!windowManagerIconifies());

    QProcess windowManager;
    windowManager.start(QStringLiteral("openbox"), { QStringLiteral("--sm-disable") });
    QVERIFY(windowManager.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(windowManagerIconifies(), 30000);

    // Killed, the window manager cannot take its check property away; what is left names a
    // window that no longer exists, and that must not count.
    windowManager.kill();
    QVERIFY(windowManager.waitForFinished());
    QTRY_VERIFY_WITH_TIMEOUT(!windowManagerIconifies(), 30000);
    const XcbConnection connection;
    const std::optional<xcb_atom_t> check = connection.existingAtom("_NET_SUPPORTING_WM_CHECK");
    QVERIFY(check);
    QVERIFY(connection.windowProperty(connection.root(), *check).has_value());
}

QTEST_MAIN(XcbScreenSourceTest)
#include "xcb_screen_source_test.moc"
