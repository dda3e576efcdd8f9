/*
 * Checks how a picture's size in twips is reduced until it fits a preview area of 12000 x 9000.
 * The scale starts with the full size, and fit() multiplies both sides by 0.9 as often as needed,
 * setting stretch once it has reduced anything. The window's size is then derived from the fitted
 * picture. Besides the tabled numbers, every row is held to general rules: no enlargement, same
 * proportions, no needless step.
 */
#include "preview/PreviewScale.h"

#include <QTest>

using preview::PreviewScale;

class PreviewScaleTest : public QObject
{
    Q_OBJECT

private slots:
    void fit_data();
    void fit();
};

void PreviewScaleTest::fit_data()
{
    QTest::addColumn<int>("pixelWidth");
    QTest::addColumn<int>("pixelHeight");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<double>("windowWidth");
    QTest::addColumn<double>("windowHeight");
    // At 15 twips per pixel; the comparisons are strict. The window adds 100 twips across and
    // 350 down to the picture area.
    QTest::newRow("800 x 600 fits exactly")
        << 800 << 600 << 12000.0 << 9000.0 << false << 12100.0 << 9350.0;
    // 801 pixels are 12015 twips, just over 12000. One step gives 10813.5, and the height shrinks
    // along from 9000 to 8100 although it already fitted.
    QTest::newRow("801 x 600 takes one step")
        << 801 << 600 << 10813.5 << 8100.0 << true << 10913.5 << 8450.0;
    QTest::newRow("1024 x 768 takes three")
        << 1024 << 768 << 11197.44 << 8398.08 << true << 11297.44 << 8748.08;
    // Five steps fit the width, the height then needs a sixth.
    QTest::newRow("1280 x 1024 takes six")
        << 1280 << 1024 << 10203.67 << 8162.93 << true << 10303.67 << 8512.93;
    // The height starts at 15000 twips; four steps leave 9841.5, still above 9000, and the fifth
    // gives 8857.35.
    QTest::newRow("300 x 1000 takes five for the height")
        << 300 << 1000 << 2657.21 << 8857.35 << true << 2757.21 << 9207.35;
    QTest::newRow("33 x 33 keeps its size")
        << 33 << 33 << 495.0 << 495.0 << false << 595.0 << 845.0;
    QTest::newRow("one pixel") << 1 << 1 << 15.0 << 15.0 << false << 115.0 << 365.0;
    QTest::newRow("a whole 4K screen takes fifteen")
        << 3840 << 2160 << 11859.33 << 6670.87 << true << 11959.33 << 7020.87;
}

void PreviewScaleTest::fit()
{
    QFETCH(int, pixelWidth);
    QFETCH(int, pixelHeight);
    QFETCH(double, width);
    QFETCH(double, height);
    PreviewScale scale { pixelWidth * 15.0f, pixelHeight * 15.0f, false };
    scale.fit();
    // The table is rounded to two decimals and the scale is computed from floats, so sizes are
    // compared within 0.02 twips.
    QVERIFY2(qAbs(scale.width - width) < 0.02, qPrintable(QString::number(scale.width)));
    QVERIFY2(qAbs(scale.height - height) < 0.02, qPrintable(QString::number(scale.height)));
    QTEST(scale.stretch, "stretch");
    QFETCH(double, windowWidth);
    QFETCH(double, windowHeight);
    QVERIFY2(qAbs(scale.windowWidth() - windowWidth) < 0.02,
        qPrintable(QString::number(scale.windowWidth())));
    QVERIFY2(qAbs(scale.windowHeight() - windowHeight) < 0.02,
        qPrintable(QString::number(scale.windowHeight())));
    // Never enlarged, and the proportions kept.
    QVERIFY(scale.width <= pixelWidth * 15.0f);
    // The cast keeps the expected proportion from being an integer division, which would make 800
    // / 600 equal 1.
    QVERIFY(qAbs(scale.width / scale.height - double(pixelWidth) / pixelHeight) < 1e-4);
    // No step more than needed: one step fewer would not fit.
    if (scale.stretch)
        QVERIFY(scale.width / 0.9 > 12000 || scale.height / 0.9 > 9000);
}

QTEST_APPLESS_MAIN(PreviewScaleTest)
#include "preview_scale_test.moc"
