/*
 * Checks two separate pieces of reading a Wayland desktop. A shared memory format code is turned
 * into a converter, which must give the same two colours from every supported byte layout, while
 * codes of other depths must give no converter at all. Outputs with a logical position, a pixel
 * size and a scale must be placed as rectangles in one common picture. Both parts are pure
 * calculation, so no compositor is needed.
 */
#include "platform/screen/OutputLayout.h"
#include "platform/screen/wayland/ShmPixelFormat.h"

#include <QtTest>

using namespace platform;

Q_DECLARE_METATYPE(platform::OutputLayout::Output)

class ShmPixelFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void convertsRows_data();
    void convertsRows();
    void refusesFormatsOfOtherDepths_data();
    void refusesFormatsOfOtherDepths();
    void placesOutputs_data();
    void placesOutputs();
};

namespace {

// Packs four characters into a format code, the first in the lowest byte: "XR24" gives 0x34325258.
// The array of five holds the four characters and the closing zero, so a name of another length
// does not compile. Each character passes through an unsigned byte, so that a negative char could
// not spread its sign over the higher bytes.
constexpr std::uint32_t code(const char (&name)[5])
{
    return std::uint32_t(std::uint8_t(name[0])) | std::uint32_t(std::uint8_t(name[1])) << 8
        | std::uint32_t(std::uint8_t(name[2])) << 16 | std::uint32_t(std::uint8_t(name[3])) << 24;
}

} // namespace

void ShmPixelFormatTest::convertsRows_data()
{
    QTest::addColumn<quint32>("format");
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<bool>("copiedAsItIs");

    // Two pixels, (0x11, 0x22, 0x33) and (0xaa, 0xbb, 0xcc), as each format lays them out in
    // memory; the byte that is not colour holds a value that must not show.
    QTest::newRow("ARGB8888 (wl_shm 0)") << 0u << QByteArray::fromHex("3322117fccbbaa00") << true;
    QTest::newRow("XRGB8888 (wl_shm 1)") << 1u << QByteArray::fromHex("33221100ccbbaa5a") << true;
    QTest::newRow("XRGB8888 by its code")
        << code("XR24") << QByteArray::fromHex("33221100ccbbaa00") << true;
    QTest::newRow("XBGR8888") << code("XB24") << QByteArray::fromHex("11223300aabbcc00") << false;
    QTest::newRow("ABGR8888") << code("AB24") << QByteArray::fromHex("112233ffaabbcc80") << false;
    QTest::newRow("RGBX8888") << code("RX24") << QByteArray::fromHex("0033221100ccbbaa") << false;
    QTest::newRow("BGRA8888") << code("BA24") << QByteArray::fromHex("ff112233ffaabbcc") << false;
    QTest::newRow("RGB888") << code("RG24") << QByteArray::fromHex("332211ccbbaa") << false;
    QTest::newRow("BGR888") << code("BG24") << QByteArray::fromHex("112233aabbcc") << false;
}

void ShmPixelFormatTest::convertsRows()
{
    QFETCH(quint32, format);
    QFETCH(QByteArray, row);
    QFETCH(bool, copiedAsItIs);
    const std::optional<ShmPixelFormat> known = ShmPixelFormat::fromCode(format);
    QVERIFY(known);
    QCOMPARE(known->isRgb32(), copiedAsItIs);
    // The row holds two pixels, so its length confirms the pixel size: 8 bytes at 4 per pixel, 6
    // bytes for the packed formats at 3.
    QCOMPARE(qsizetype(known->bytesPerPixel()) * 2, row.size());
    QRgb pixels[2] = { 0, 0 };
    known->convertRow(reinterpret_cast<const unsigned char *>(row.constData()), pixels, 2);
    // qRgb sets alpha to 0xff, so the comparison also demands opaque pixels. The first row carries
    // 0x7f and 0x00 in its fourth bytes, and neither may reach the result, even for a format that
    // counts as RGB32.
    QCOMPARE(pixels[0], qRgb(0x11, 0x22, 0x33));
    QCOMPARE(pixels[1], qRgb(0xaa, 0xbb, 0xcc));
}

void ShmPixelFormatTest::refusesFormatsOfOtherDepths_data()
{
    QTest::addColumn<quint32>("format");
    QTest::newRow("RGB565") << code("RG16");
    QTest::newRow("XRGB2101010") << code("XR30");
    QTest::newRow("XBGR16161616") << code("XB48");
    // Shorter names are padded with spaces to four characters.
    QTest::newRow("C8") << code("C8  ");
}

void ShmPixelFormatTest::refusesFormatsOfOtherDepths()
{
    QFETCH(quint32, format);
    QVERIFY(!ShmPixelFormat::fromCode(format));
}

void ShmPixelFormatTest::placesOutputs_data()
{
    QTest::addColumn<QList<OutputLayout::Output>>("outputs");
    QTest::addColumn<QList<QRect>>("placed");
    QTest::newRow("one output") << QList<OutputLayout::Output> { { QPoint(0, 0), QSize(1280, 800),
        1 } } << QList<QRect> { QRect(0, 0, 1280, 800) };
    QTest::newRow("two side by side") << QList<OutputLayout::Output> {
        { QPoint(0, 0), QSize(1280, 800), 1 }, { QPoint(1280, 0), QSize(1024, 768), 1 }
    } << QList<QRect> { QRect(0, 0, 1280, 800), QRect(1280, 0, 1024, 768) };
    // The leftmost and topmost edges move to 0, each axis by itself: x from -1024 and y from 0, so
    // the first output lands at (0, 100) and the second at (1024, 0).
    QTest::newRow("layout not starting at the origin") << QList<OutputLayout::Output> {
        { QPoint(-1024, 100), QSize(1024, 768), 1 }, { QPoint(0, 0), QSize(1280, 800), 1 }
    } << QList<QRect> { QRect(0, 100, 1024, 768), QRect(1024, 0, 1280, 800) };
    // Logical positions count in the largest scale's device pixels: outputs that touch in the
    // layout touch in the picture, and a smaller scale leaves a gap rather than an overlap.
    QTest::newRow("both at scale 2") << QList<OutputLayout::Output> {
        { QPoint(0, 0), QSize(2560, 1600), 2 }, { QPoint(1280, 0), QSize(2560, 1600), 2 }
    } << QList<QRect> { QRect(0, 0, 2560, 1600), QRect(2560, 0, 2560, 1600) };
    // The largest scale is 2, so logical x 1280 becomes 2560 for the second output, but its size
    // stays at its own 1280 x 800 pixels.
    QTest::newRow("scale 2 next to scale 1") << QList<OutputLayout::Output> {
        { QPoint(0, 0), QSize(2560, 1600), 2 }, { QPoint(1280, 0), QSize(1280, 800), 1 }
    } << QList<QRect> { QRect(0, 0, 2560, 1600), QRect(2560, 0, 1280, 800) };
}

void ShmPixelFormatTest::placesOutputs()
{
    QFETCH(QList<OutputLayout::Output>, outputs);
    QFETCH(QList<QRect>, placed);
    QCOMPARE(OutputLayout::place(outputs), placed);
}

QTEST_APPLESS_MAIN(ShmPixelFormatTest)
#include "shm_pixel_format_test.moc"
