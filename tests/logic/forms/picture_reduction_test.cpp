#include "forms/PictureReduction.h"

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

// A picture shown on fewer pixels than it has: which of its pixels each one shows.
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
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QPoint>("shows");

    const QSize picture(1280, 800);
    QTest::newRow("ratio 2, first pixel")
        << picture << QSize(640, 400) << 2.0 << QPoint(0, 0) << QPoint(0, 0);
    QTest::newRow("ratio 2, next pixel shows the next block")
        << picture << QSize(640, 400) << 2.0 << QPoint(1, 1) << QPoint(2, 2);
    QTest::newRow("ratio 2, inside")
        << picture << QSize(640, 400) << 2.0 << QPoint(150, 100) << QPoint(300, 200);
    QTest::newRow("ratio 2, last pixel")
        << picture << QSize(640, 400) << 2.0 << QPoint(639, 399) << QPoint(1278, 798);
    QTest::newRow("ratio 1 shows the picture as it is")
        << QSize(200, 100) << QSize(200, 100) << 1.0 << QPoint(123, 45) << QPoint(123, 45);
    QTest::newRow("ratio 1.5") << QSize(300, 300) << QSize(200, 200) << 1.5 << QPoint(3, 5)
                               << QPoint(4, 7);
    QTest::newRow("beyond the picture: its nearest pixel")
        << QSize(100, 100) << QSize(80, 80) << 2.0 << QPoint(60, 79) << QPoint(99, 99);
}

void PictureReductionTest::showsTheFirstPixelEachCovers()
{
    QFETCH(QSize, pictureSize);
    QFETCH(QSize, size);
    QFETCH(double, ratio);
    QFETCH(QPoint, at);
    QFETCH(QPoint, shows);
    const QImage picture = numbered(pictureSize);
    const QImage reduced = forms::reducedPicture(picture, size, ratio);
    QCOMPARE(reduced.size(), size);
    QCOMPARE(reduced.format(), QImage::Format_RGB32);
    QCOMPARE(reduced.pixel(at), picture.pixel(shows));
}

QTEST_APPLESS_MAIN(PictureReductionTest)
#include "picture_reduction_test.moc"
