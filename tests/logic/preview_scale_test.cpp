/*
 * Checks the fitted picture size alone, from pixels turned into twips to the reduced width, height
 * and stretch flag. Each row builds a scale of the full size, calls fit() once and compares the
 * fields it changed in place. The limits are 12000 x 9000 twips, and every step takes a tenth off
 * both sides.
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
    // At 15 twips per pixel; the comparisons are strict.
    QTest::newRow("800 x 600 fits exactly") << 800 << 600 << 12000.0 << 9000.0 << false;
    QTest::newRow("801 x 600 takes one step") << 801 << 600 << 10813.5 << 8100.0 << true;
    // 1024 pixels are 15360 twips; three steps multiply that by 0.729, which gives 11197.44. After
    // two it would be 12441.6, still too wide.
    QTest::newRow("1024 x 768 takes three") << 1024 << 768 << 11197.44 << 8398.08 << true;
    // Five steps fit the width, the height then needs a sixth.
    QTest::newRow("1280 x 1024 takes six") << 1280 << 1024 << 10203.67 << 8162.93 << true;
    QTest::newRow("300 x 1000 takes five for the height") << 300 << 1000 << 2657.21 << 8857.35 << true;
    QTest::newRow("33 x 33 keeps its size") << 33 << 33 << 495.0 << 495.0 << false;
    QTest::newRow("one pixel") << 1 << 1 << 15.0 << 15.0 << false;
}

void PreviewScaleTest::fit()
{
    QFETCH(int, pixelWidth);
    QFETCH(int, pixelHeight);
    QFETCH(double, width);
    QFETCH(double, height);
    // stretch starts as false, so a true value afterwards can only come from fit().
    PreviewScale scale { pixelWidth * 15.0f, pixelHeight * 15.0f, false };
    scale.fit();
    QVERIFY2(qAbs(scale.width - width) < 0.02, qPrintable(QString::number(scale.width)));
    QVERIFY2(qAbs(scale.height - height) < 0.02, qPrintable(QString::number(scale.height)));
    QTEST(scale.stretch, "stretch");
    // Never enlarged, and the proportions kept.
    QVERIFY(scale.width <= pixelWidth * 15.0f);
    // Both sides must shrink by the same factor; a small tolerance absorbs the float rounding of
    // repeated steps.
    QVERIFY(qAbs(scale.width / scale.height - double(pixelWidth) / pixelHeight) < 1e-4);
}

QTEST_APPLESS_MAIN(PreviewScaleTest)
#include "preview_scale_test.moc"
