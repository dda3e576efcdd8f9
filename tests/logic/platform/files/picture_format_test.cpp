#include "ReferenceBitmap.h"
#include "platform/files/PictureFile.h"
#include "platform/files/PictureFormat.h"
#include "support/TestFiles.h"

#include <QtTest>

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <cmath>

using platform::PictureFormat;

namespace {

QImage picture()
{
    QImage image(37, 19, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 7, y * 13, (x * y) % 256));
    }
    return image;
}

// Black strokes one and two pixels wide on white, like small text in a screen grab.
QImage strokes()
{
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 8; y < 30; ++y) {
        for (int x = 4; x < 196; ++x) {
            if ((x / 2 + y) % 5 == 0 || (x % 7 == 0 && y % 3 != 0))
                image.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    return image;
}

// How far a decoded picture is from the original, as the peak signal-to-noise ratio in dB over
// the three colour channels (higher is closer).
double peakSignalToNoise(const QImage &decoded, const QImage &original)
{
    double squares = 0;
    for (int y = 0; y < original.height(); ++y) {
        for (int x = 0; x < original.width(); ++x) {
            const QRgb a = decoded.pixel(x, y);
            const QRgb b = original.pixel(x, y);
            for (const int d : { qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b) })
                squares += d * d;
        }
    }
    const double mean = squares / (3.0 * original.width() * original.height());
    return mean == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mean);
}

// The format of the data as a reader sees it from the bytes alone, not from the name.
QByteArray formatOfData(QByteArray data)
{
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buffer);
}

} // namespace

// The format a saved file gets follows its name: the extension, whatever its case, names the
// format where Qt has an encoder for it, and everything else is a Windows bitmap.
class PictureFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void formatFollowsTheName_data();
    void formatFollowsTheName();
};

void PictureFormatTest::formatFollowsTheName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    // Whether the file must hold the picture's pixels unchanged.
    QTest::addColumn<bool>("lossless");

    QTest::newRow(".bmp") << QStringLiteral("a.bmp") << QByteArray("bmp") << true;
    QTest::newRow(".BMP") << QStringLiteral("a.BMP") << QByteArray("bmp") << true;
    QTest::newRow(".dib") << QStringLiteral("a.dib") << QByteArray("bmp") << true;
    QTest::newRow("no extension") << QStringLiteral("picture") << QByteArray("bmp") << true;
    QTest::newRow("hidden file, no extension")
        << QStringLiteral(".png") << QByteArray("bmp") << true;
    QTest::newRow("unknown .PCX") << QStringLiteral("a.PCX") << QByteArray("bmp") << true;
    QTest::newRow("unknown .WIF") << QStringLiteral("a.WIF") << QByteArray("bmp") << true;
    QTest::newRow("trailing dot") << QStringLiteral("a.") << QByteArray("bmp") << true;
    QTest::newRow(".png") << QStringLiteral("a.png") << QByteArray("png") << true;
    QTest::newRow(".PNG") << QStringLiteral("屏幕 截图.PNG") << QByteArray("png") << true;
    QTest::newRow(".Png in a dotted name")
        << QStringLiteral("a.tif.Png") << QByteArray("png") << true;
    QTest::newRow(".jpg") << QStringLiteral("a.jpg") << QByteArray("jpeg") << false;
    QTest::newRow(".JPEG") << QStringLiteral("a.JPEG") << QByteArray("jpeg") << false;
    QTest::newRow(".tif") << QStringLiteral("a.tif") << QByteArray("tiff") << true;
    QTest::newRow(".TIFF") << QStringLiteral("a.TIFF") << QByteArray("tiff") << true;
    QTest::newRow(".webp") << QStringLiteral("a.webp") << QByteArray("webp") << true;
    QTest::newRow(".WebP") << QStringLiteral("a.WebP") << QByteArray("webp") << true;
}

void PictureFormatTest::formatFollowsTheName()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(bool, lossless);

    // The set-up installs Qt's extra image formats; without them WebP is not offered at all.
    QVERIFY2(QImageWriter::supportedImageFormats().contains(format),
        "Qt has no encoder for this format here");
    QCOMPARE(PictureFormat::forName(name), format);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString fileName = folder.filePath(name);
    const platform::PlatformError error = platform::SavePicture(picture(), fileName);
    QVERIFY2(!error.failed(), qPrintable(error.description));
    const QByteArray data = TestFiles::contents(fileName);
    QCOMPARE(formatOfData(data), format);
    if (format == "bmp")
        QCOMPARE(data, referenceBitmap(picture()));
    const QImage read = QImage::fromData(data).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(read.size(), picture().size());
    if (lossless) {
        QCOMPARE(read, picture());
    } else {
        // JPEG is written at quality 90, where small text keeps its edges: these strokes come
        // back at about 42 dB, where Qt's default quality of 75 gives about 34.
        const QString textName = folder.filePath(QStringLiteral("text-") + name);
        const platform::PlatformError textError = platform::SavePicture(strokes(), textName);
        QVERIFY2(!textError.failed(), qPrintable(textError.description));
        const QImage text
            = QImage::fromData(TestFiles::contents(textName)).convertToFormat(QImage::Format_RGB32);
        const double psnr = peakSignalToNoise(text, strokes());
        QVERIFY2(psnr > 39, qPrintable(QStringLiteral("%1 dB").arg(psnr)));
    }
}

QTEST_GUILESS_MAIN(PictureFormatTest)
#include "picture_format_test.moc"
