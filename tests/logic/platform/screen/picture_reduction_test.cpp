#include "platform/screen/PictureReduction.h"

#include <QtTest>

namespace {

// A picture whose every pixel tells where it stands, up to 4095 x 4095: red and green are the
// low bytes of its column and row, blue holds their high bits.
QImage numbered(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(x & 0xff, y & 0xff, ((x >> 8) << 4) | (y >> 8)));
    }
    return picture;
}

} // namespace

// A picture shown on fewer pixels than it has: which of its pixels each one shows, also with a
// frame's thin lines drawn over it.
class PictureReductionTest : public QObject
{
    Q_OBJECT

private slots:
    void showsTheFirstPixelEachCovers_data();
    void showsTheFirstPixelEachCovers();
};

void PictureReductionTest::showsTheFirstPixelEachCovers_data()
{
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("ratio");
    // Pixels inverted over the picture, as the overlay's frame draws itself, and whether the
    // reduction is told what lies beneath them.
    QTest::addColumn<QList<QPoint>>("drawn");
    QTest::addColumn<bool>("toldWhatIsBeneath");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QPoint>("shows");

    const QSize picture(1280, 800);
    const QSize half(640, 400);
    const QList<QPoint> none;
    QTest::newRow("ratio 2, first pixel")
        << picture << half << 2.0 << none << false << QPoint(0, 0) << QPoint(0, 0);
    QTest::newRow("ratio 2, next pixel shows the next block")
        << picture << half << 2.0 << none << false << QPoint(1, 1) << QPoint(2, 2);
    QTest::newRow("ratio 2, inside")
        << picture << half << 2.0 << none << false << QPoint(150, 100) << QPoint(300, 200);
    QTest::newRow("ratio 2, last pixel")
        << picture << half << 2.0 << none << false << QPoint(639, 399) << QPoint(1278, 798);
    QTest::newRow("ratio 1 shows the picture as it is")
        << QSize(200, 100) << QSize(200, 100) << 1.0 << none << false << QPoint(123, 45)
        << QPoint(123, 45);
    QTest::newRow("ratio 1.5") << QSize(300, 300) << QSize(200, 200) << 1.5 << none << false
                               << QPoint(3, 5) << QPoint(4, 7);
    QTest::newRow("beyond the picture: its nearest pixel")
        << QSize(100, 100) << QSize(80, 80) << 2.0 << none << false << QPoint(60, 79)
        << QPoint(99, 99);
    QTest::newRow("a line on an odd column, not told: it falls between")
        << picture << half << 2.0 << QList<QPoint> { { 5, 4 }, { 5, 5 } } << false << QPoint(2, 2)
        << QPoint(4, 4);
    QTest::newRow("a line on an odd column, told: it shows")
        << picture << half << 2.0 << QList<QPoint> { { 5, 4 }, { 5, 5 } } << true << QPoint(2, 2)
        << QPoint(5, 4);
    QTest::newRow("the first drawn pixel of the block, row by row")
        << picture << half << 2.0 << QList<QPoint> { { 2, 3 }, { 3, 2 } } << true << QPoint(1, 1)
        << QPoint(3, 2);
    QTest::newRow("drawing elsewhere leaves the block's first pixel")
        << picture << half << 2.0 << QList<QPoint> { { 10, 10 } } << true << QPoint(1, 1)
        << QPoint(2, 2);
    QTest::newRow("drawn on the block's first pixel")
        << picture << half << 2.0 << QList<QPoint> { { 300, 200 }, { 301, 201 } } << true
        << QPoint(150, 100) << QPoint(300, 200);
}

void PictureReductionTest::showsTheFirstPixelEachCovers()
{
    QFETCH(QSize, pictureSize);
    QFETCH(QSize, size);
    QFETCH(double, ratio);
    QFETCH(QList<QPoint>, drawn);
    QFETCH(bool, toldWhatIsBeneath);
    QFETCH(QPoint, at);
    QFETCH(QPoint, shows);
    const QImage beneath = numbered(pictureSize);
    QImage picture = beneath;
    for (const QPoint point : drawn)
        picture.setPixel(point, picture.pixel(point) ^ 0x00ffffff);
    const QImage reduced
        = platform::reducedPicture(picture, size, ratio, toldWhatIsBeneath ? beneath : QImage());
    QCOMPARE(reduced.size(), size);
    QCOMPARE(reduced.format(), QImage::Format_RGB32);
    QCOMPARE(reduced.pixel(at), picture.pixel(shows));
}

QTEST_APPLESS_MAIN(PictureReductionTest)
#include "picture_reduction_test.moc"
