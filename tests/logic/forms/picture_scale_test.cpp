/*
 * Checks the whole-number factor by which button pictures grow with the display's resolution, and
 * the enlarging itself. Both functions take the size of a pixel in twips, so a smaller argument
 * means a larger picture.
 */
#include "forms/PictureScale.h"

#include <QtTest>

using forms::PictureScale;

// The button pictures follow the display's scale in whole steps, pixel by pixel.
class PictureScaleTest : public QObject
{
    Q_OBJECT

private slots:
    void factorFollowsTheDisplay_data();
    void factorFollowsTheDisplay();
    void eachPixelBecomesASquare();
};

void PictureScaleTest::factorFollowsTheDisplay_data()
{
    QTest::addColumn<double>("dotsPerInch");
    QTest::addColumn<int>("factor");

    QTest::newRow("96") << 96.0 << 1;
    QTest::newRow("120: 1.25 is nearer 1") << 120.0 << 1;
    QTest::newRow("144: 1.5, halves to even") << 144.0 << 2;
    QTest::newRow("168: 1.75") << 168.0 << 2;
    QTest::newRow("192") << 192.0 << 2;
    // 1440 / 240 is 6 twips per pixel, and 15 / 6 is 2.5, which goes to the even 2 and not to 3.
    QTest::newRow("240: 2.5, halves to even") << 240.0 << 2;
    QTest::newRow("288") << 288.0 << 3;
    QTest::newRow("72: never smaller than the drawing") << 72.0 << 1;
}

void PictureScaleTest::factorFollowsTheDisplay()
{
    QFETCH(double, dotsPerInch);
    QFETCH(int, factor);
    // An inch has 1440 twips: 96 dots per inch make 15 twips per pixel, 192 make 7.5.
    QCOMPARE(PictureScale::factor(1440.0 / dotsPerInch), factor);
}

void PictureScaleTest::eachPixelBecomesASquare()
{
    QImage drawing(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            drawing.setPixel(
                x, y, x == y ? qRgba(0, 0, 0, 0) : qRgb(x * 16, y * 16, (x + y) % 2 * 255));
    }
    // 7.5 twips per pixel stand for 192 dots per inch, so the factor is 2.
    const QImage twice = PictureScale::scaled(drawing, 7.5);
    QCOMPARE(twice.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            QCOMPARE(twice.pixel(x, y), drawing.pixel(x / 2, y / 2));
    }
    // At 15 twips per pixel the factor is 1 and the drawing must come back unchanged.
    QCOMPARE(PictureScale::scaled(drawing, 15.0), drawing);
}

QTEST_GUILESS_MAIN(PictureScaleTest)
#include "picture_scale_test.moc"
