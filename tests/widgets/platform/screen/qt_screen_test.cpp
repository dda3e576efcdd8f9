#include "platform/ScreenBackends.h"
#include "platform/screen/Desktop.h"
#include "platform/screen/ImageSurface.h"
#include "platform/windowsystem/WindowSystem.h"

#include <QtTest>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

using namespace platform;

// The backends chosen when no test image is installed, on Qt's offscreen platform.
class QtScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useScreenBackends();
        installScreenSource(nullptr);
    }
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
    // A window of one known colour is what the screen shows at a known place.
    constexpr QRgb windowColour = 0xffc80a1eu;
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor::fromRgb(windowColour));
    window.setPalette(palette);
    window.setGeometry(100, 50, 200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The copy takes the window and a margin around it into the middle of a marked image.
    constexpr QRgb marker = 0xff010203u;
    QImage image(260, 160, QImage::Format_RGB32);
    image.fill(marker);
    QRect written;
    ImageSurface target(&image, [&written](const QRect &area) { written = area; });
    QVERIFY(BitBlt(&target, 20, 20, 220, 120, GetDC(GetDesktopWindow()), 90, 40, SRCCOPY));
    QCOMPARE(written, QRect(20, 20, 220, 120));

    const QRect windowInImage(20 + 10, 20 + 10, 200, 100);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (windowInImage.contains(x, y))
                QCOMPARE(image.pixel(x, y), windowColour);
            else if (!written.contains(x, y))
                QCOMPARE(image.pixel(x, y), marker);
        }
    }
}

void QtScreenTest::offscreenDoesNotIconify()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QVERIFY(!windowManagerIconifies());
}

QTEST_MAIN(QtScreenTest)
#include "qt_screen_test.moc"
