#include "platform/Desktop.h"
#include "platform/ImageSurface.h"
#include "platform/WindowSystem.h"

#include <QtTest>

#include <QGuiApplication>
#include <QScreen>

using namespace platform;

// The backends chosen when no test image is installed, on Qt's offscreen platform.
class QtScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installScreenSource(nullptr); }
    void desktopIsTheScreen();
    void readsTheScreen();
    void offscreenDoesNotIconify();
};

void QtScreenTest::desktopIsTheScreen()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    const QSize pixels = screen->geometry().size() * screen->devicePixelRatio();
    RECT rect;
    QVERIFY(GetWindowRect(GetDesktopWindow(), &rect));
    QCOMPARE(rect.left, 0);
    QCOMPARE(rect.top, 0);
    QCOMPARE(QSize(rect.right, rect.bottom), pixels);
}

void QtScreenTest::readsTheScreen()
{
    // What the offscreen screen shows is Qt's business; the copy must succeed, write every
    // pixel it was asked for, and leave the rest alone.
    RECT rect;
    QVERIFY(GetWindowRect(GetDesktopWindow(), &rect));
    QImage image(rect.right + 10, 20, QImage::Format_RGB32);
    constexpr QRgb marker = 0xff010203u;
    image.fill(marker);
    QRect written;
    ImageSurface target(&image, [&written](const QRect &area) { written = area; });
    QVERIFY(BitBlt(&target, 10, 0, rect.right, 10, GetDC(GetDesktopWindow()), 0, 0, SRCCOPY));
    QCOMPARE(written, QRect(10, 0, rect.right, 10));
    for (int y = 10; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixel(x, y), marker);
    }
}

void QtScreenTest::offscreenDoesNotIconify()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QVERIFY(!windowManagerIconifies());
}

QTEST_MAIN(QtScreenTest)
#include "qt_screen_test.moc"
