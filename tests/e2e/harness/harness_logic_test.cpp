// The support code's own logic, without a display: the pattern is unique and invertible, and a
// comparison names the first wrong pixel precisely enough to find the fault from the message.

#include "harness/ImageComparison.h"
#include "harness/ScreenshotArchive.h"
#include "support/DesktopPattern.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data fills
// the table for the slot of the same name without that ending, which then runs once per row.
class SupportTest : public QObject
{
    Q_OBJECT

private slots:
    void patternColourLocatesItsPixel_data();
    void patternColourLocatesItsPixel();
    void patternImageMatchesFormula();
    void comparison_data();
    void comparison();
    void comparisonOfImages_data();
    void comparisonOfImages();
    void screenshotIsSavedUnderSafeName();
};

// The colours spell out the pattern's formula: red is x % 256, green is y % 256, and blue holds
// the tile's column in its upper four bits and its row in the lower four. So (1279, 1023) = (4 *
// 256 + 255, 3 * 256 + 255) has the blue value 4 * 16 + 3 = 67. Four bits allow 16 tiles each way,
// which makes 4095 the last coordinate.
void SupportTest::patternColourLocatesItsPixel_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRgb>("colour");

    QTest::newRow("origin") << QPoint(0, 0) << qRgb(0, 0, 0);
    QTest::newRow("last of first tile") << QPoint(255, 255) << qRgb(255, 255, 0);
    QTest::newRow("second tile across") << QPoint(256, 0) << qRgb(0, 0, 16);
    QTest::newRow("second tile down") << QPoint(0, 256) << qRgb(0, 0, 1);
    QTest::newRow("lower right of 1280 x 1024") << QPoint(1279, 1023) << qRgb(255, 255, 4 * 16 + 3);
    QTest::newRow("lower right of the largest screen") << QPoint(4095, 4095) << qRgb(255, 255, 255);
}

// at() and locate() are inverse on the corners of every tile, which are where a formula with
// divisions and remainders goes wrong first.
void SupportTest::patternColourLocatesItsPixel()
{
    QFETCH(QPoint, point);
    QFETCH(QRgb, colour);

    QCOMPARE(ImageComparison::colourName(DesktopPattern::at(point.x(), point.y())),
        ImageComparison::colourName(colour));
    // Starts from the table's colour, not from what at() returned, so an error made alike in both
    // directions cannot cancel out.
    QCOMPARE(DesktopPattern::locate(colour), point);
}

void SupportTest::patternImageMatchesFormula()
{
    // 600 x 300 spans three tiles across and two down, so the points below cover more than the
    // first tile. The mask leaves alpha out of the comparison.
    const QImage picture = DesktopPattern::image(QSize(600, 300));
    QCOMPARE(picture.size(), QSize(600, 300));
    for (const QPoint &point :
        { QPoint(0, 0), QPoint(599, 0), QPoint(0, 299), QPoint(599, 299), QPoint(300, 260) })
        QCOMPARE(
            picture.pixel(point) & 0xffffffu, DesktopPattern::at(point.x(), point.y()) & 0xffffffu);
}

void SupportTest::comparison_data()
{
    QTest::addColumn<QImage>("captured");
    QTest::addColumn<QRect>("region");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<QString>("message");

    const QImage screen = DesktopPattern::image(QSize(640, 480));
    QImage onePixelOff = screen;
    // setPixel() detaches this copy from the shared data, so `screen` stays intact for the other
    // rows.
    onePixelOff.setPixel(300, 270, qRgb(1, 2, 3));
    // The pattern as seen from (11, 7). Its row claims the origin (10, 7), one column off, so red
    // is wrong in every pixel: 100 * 50 = 5000.
    QImage shifted(100, 50, QImage::Format_RGB32);
    for (int y = 0; y < shifted.height(); ++y)
        for (int x = 0; x < shifted.width(); ++x)
            shifted.setPixel(x, y, DesktopPattern::at(x + 11, y + 7));

    QTest::newRow("whole screen") << screen << screen.rect() << QPoint() << true << QString();
    QTest::newRow("region at its place")
        << screen << QRect(260, 250, 50, 40) << QPoint(260, 250) << true << QString();
    // The region counts in the captured picture, the origin in the pattern. After the cut the
    // region starts at (0, 0) while the origin stays at (260, 250).
    QTest::newRow("region cut out and moved")
        << screen.copy(260, 250, 50, 40) << QRect(0, 0, 50, 40) << QPoint(260, 250) << true
        << QString();
    // #010203 reads back as column 0 * 256 + 1 and row 3 * 256 + 2 = 770, the place the message
    // names.
    QTest::newRow("one wrong pixel")
        << onePixelOff << onePixelOff.rect() << QPoint() << false
        << QStringLiteral(
               "pixel (300, 270) of the capture is #010203, the pattern at (300, 270) is #2c0e11 "
               "(#010203 is the pattern at (1, 770)); 1 of 307200 pixels differ");
    QTest::newRow("offset by a few pixels")
        << shifted << shifted.rect() << QPoint(10, 7) << false
        << QStringLiteral(
               "pixel (0, 0) of the capture is #0b0700, the pattern at (10, 7) is #0a0700 "
               "(#0b0700 is the pattern at (11, 7)); 5000 of 5000 pixels differ");
    // Too far in both directions: 600 + 50 = 650 exceeds 640, and 400 + 100 = 500 exceeds 480.
    QTest::newRow("region outside")
        << screen << QRect(600, 400, 50, 100) << QPoint() << false
        << QStringLiteral(
               "the region 50 x 100 at (600, 400) does not lie inside the 640 x 480 picture");
    QTest::newRow("nothing captured") << QImage() << QRect(0, 0, 1, 1) << QPoint() << false
                                      << QStringLiteral("the captured picture is empty");
}

void SupportTest::comparison()
{
    QFETCH(QImage, captured);
    QFETCH(QRect, region);
    QFETCH(QPoint, origin);
    QFETCH(bool, matches);
    QFETCH(QString, message);

    const auto outcome = ImageComparison::againstPattern(captured, region, origin);
    QCOMPARE(outcome.matches, matches);
    // Compared word for word, so a change to the wording in ImageComparison needs the same change
    // in the table.
    QCOMPARE(outcome.message, message);
}

void SupportTest::comparisonOfImages_data()
{
    QTest::addColumn<QImage>("actual");
    QTest::addColumn<QImage>("expected");
    QTest::addColumn<QString>("message");

    const QImage reference = DesktopPattern::image(QSize(20, 10));
    QImage withAlpha = reference.convertToFormat(QImage::Format_ARGB32);
    // The pattern is black at (0, 0), so this pixel differs from the reference in alpha alone.
    withAlpha.setPixel(0, 0, qRgba(0, 0, 0, 0));
    QImage changed = reference;
    // The last column of the last row, which a loop ending one step early would miss.
    changed.setPixel(19, 9, qRgb(255, 255, 255));

    QTest::newRow("same pixels in another format")
        << reference.convertToFormat(QImage::Format_RGB888) << reference << QString();
    QTest::newRow("alpha is ignored") << withAlpha << reference << QString();
    QTest::newRow("last pixel differs")
        << changed << reference
        << QStringLiteral("pixel (19, 9) is #ffffff, expected #130900; 1 of 200 pixels differ");
    QTest::newRow("other size") << reference.copy(0, 0, 10, 10) << reference
                                << QStringLiteral("the picture is 10 x 10, expected 20 x 10");
}

void SupportTest::comparisonOfImages()
{
    QFETCH(QImage, actual);
    QFETCH(QImage, expected);
    QFETCH(QString, message);

    const auto outcome = ImageComparison::againstImage(actual, expected);
    QCOMPARE(outcome.message, message);
    // The table has no column for the verdict: an empty message stands for a match.
    QCOMPARE(outcome.matches, message.isEmpty());
}

void SupportTest::screenshotIsSavedUnderSafeName()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The folder "shots" does not exist yet, so save() has to create it. The variable holds for
    // the whole process, hence its removal at the end.
    qputenv("KESTROVA_SCREENSHOT_DIR", folder.filePath(QStringLiteral("shots")).toLocal8Bit());
    const QImage picture = DesktopPattern::image(QSize(8, 4));
    const QString path
        = ScreenshotArchive::save(picture, QStringLiteral("save dialog/after Return"));
    // The space and the slash both become '-'. A slash left in place would point into a subfolder.
    QCOMPARE(path, folder.filePath(QStringLiteral("shots/save-dialog-after-Return.png")));
    // A PNG may load in another format than the one it was saved from, and QImage's comparison
    // takes the format into account.
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), picture);
    QVERIFY(ScreenshotArchive::save(QImage(), QStringLiteral("empty")).isEmpty());
    qunsetenv("KESTROVA_SCREENSHOT_DIR");
}

// No GUI application is created; QImage works without one, so the test needs no display.
QTEST_GUILESS_MAIN(SupportTest)
#include "harness_logic_test.moc"
