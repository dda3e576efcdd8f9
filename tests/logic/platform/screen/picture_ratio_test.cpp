#include "platform/screen/PictureRatio.h"

#include <QtTest>

using platform::CapturedOutput;

// How many picture pixels a screen's pixel counts, from Qt's ratio and the outputs the desktop
// was read from.
class PictureRatioTest : public QObject
{
    Q_OBJECT

private slots:
    void countsThePicturePixelsOfAScreen_data();
    void countsThePicturePixelsOfAScreen();
};

void PictureRatioTest::countsThePicturePixelsOfAScreen_data()
{
    // As read from sway: a 1280 x 800 output at scale 2 (640 x 400 logical), and right of it
    // 1024 x 800 at scale 1, which the picture places at twice its logical position.
    const QList<CapturedOutput> mixed { { QRect(0, 0, 640, 400), QRect(0, 0, 1280, 800) },
        { QRect(640, 0, 1024, 800), QRect(1280, 0, 1024, 800) } };
    const QList<CapturedOutput> reversed { mixed[1], mixed[0] };
    const QList<CapturedOutput> fractional { { QRect(0, 0, 1280, 800), QRect(0, 0, 1920, 1200) } };
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<double>("devicePixelRatio");
    QTest::addColumn<QList<CapturedOutput>>("captured");
    QTest::addColumn<double>("ratio");

    QTest::newRow("X screen of an output at scale 2")
        << QRect(0, 0, 640, 400) << 1.0 << mixed << 2.0;
    QTest::newRow("X screen of the output at scale 1 beside it")
        << QRect(640, 0, 1024, 800) << 1.0 << mixed << 1.0;
    QTest::newRow("found by its place, not by the order")
        << QRect(0, 0, 640, 400) << 1.0 << reversed << 2.0;
    QTest::newRow("fractional scale") << QRect(0, 0, 1280, 800) << 1.0 << fractional << 1.5;
    QTest::newRow("plain X11: no outputs read, Qt's ratio")
        << QRect(0, 0, 1920, 1080) << 1.0 << QList<CapturedOutput>() << 1.0;
    QTest::newRow("Qt's ratio where no output was read")
        << QRect(0, 0, 640, 400) << 2.0 << QList<CapturedOutput>() << 2.0;
    QTest::newRow("an output added since the read keeps Qt's ratio")
        << QRect(1664, 0, 800, 600) << 1.0 << mixed << 1.0;
    QTest::newRow("an empty screen keeps Qt's ratio") << QRect() << 1.0 << mixed << 1.0;
}

void PictureRatioTest::countsThePicturePixelsOfAScreen()
{
    QFETCH(QRect, screen);
    QFETCH(double, devicePixelRatio);
    QFETCH(QList<CapturedOutput>, captured);
    QFETCH(double, ratio);
    QCOMPARE(platform::picturePixelsPerPixel(screen, devicePixelRatio, captured), ratio);
}

QTEST_APPLESS_MAIN(PictureRatioTest)
#include "picture_ratio_test.moc"
