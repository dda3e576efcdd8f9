/*
 * Checks how rows of an X image become QRgb pixels. A format is built either from channel masks or
 * from a colormap, together with the bits per pixel and the byte order; convertRow then reads each
 * pixel's value in that order and takes the colour from it. The rows cover pixels of 8, 16, 24 and
 * 32 bits. Formats that cannot be handled are still objects, but say so through isValid(), which
 * therefore comes before any conversion.
 */
#include "platform/screen/x11/ZPixmapFormat.h"

#include <QtTest>

#include <vector>

using namespace platform;
using Order = ZPixmapFormat::ByteOrder;

Q_DECLARE_METATYPE(platform::ZPixmapFormat)

class ZPixmapFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void convertsRows_data();
    void convertsRows();
    void rejectsUnknownPixelSizes();
};

void ZPixmapFormatTest::convertsRows_data()
{
    QTest::addColumn<ZPixmapFormat>("format");
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QList<QRgb>>("pixels");
    QTest::addColumn<bool>("copiedAsItIs");

    // Rows as the server sends them, byte by byte, with the colours they stand for.
    QTest::newRow("24-bit depth in 32 bits, least significant byte first")
        << ZPixmapFormat::fromMasks(32, Order::LeastSignificantFirst, 0xff0000, 0x00ff00, 0x0000ff)
        << QByteArray::fromHex("332211"
                               "00"
                               "ccbbaa"
                               "7f")
        << QList<QRgb> { qRgb(0x11, 0x22, 0x33), qRgb(0xaa, 0xbb, 0xcc) } << true;
    // The bytes 00 11 22 33 are read as 0x00112233, so the red mask 0xff0000 picks 0x11. In memory
    // this is the reverse of a little-endian QRgb, hence no plain copy.
    QTest::newRow("32 bits, most significant byte first")
        << ZPixmapFormat::fromMasks(32, Order::MostSignificantFirst, 0xff0000, 0x00ff00, 0x0000ff)
        << QByteArray::fromHex("00112233"
                               "00aabbcc")
        << QList<QRgb> { qRgb(0x11, 0x22, 0x33), qRgb(0xaa, 0xbb, 0xcc) } << false;
    // The bytes 11 22 33 00 are read as 0x00332211; the red mask 0x0000ff then picks 0x11 and the
    // blue mask 0xff0000 picks 0x33.
    QTest::newRow("32 bits, blue in the high byte")
        << ZPixmapFormat::fromMasks(32, Order::LeastSignificantFirst, 0x0000ff, 0x00ff00, 0xff0000)
        << QByteArray::fromHex("11223300") << QList<QRgb> { qRgb(0x11, 0x22, 0x33) } << false;
    QTest::newRow("24 bits packed")
        << ZPixmapFormat::fromMasks(24, Order::LeastSignificantFirst, 0xff0000, 0x00ff00, 0x0000ff)
        << QByteArray::fromHex("332211"
                               "ccbbaa")
        << QList<QRgb> { qRgb(0x11, 0x22, 0x33), qRgb(0xaa, 0xbb, 0xcc) } << false;
    // 5-6-5: full channels are 255, and a middle value widens to the nearest 8-bit value.
    QTest::newRow("16 bits 5-6-5, least significant byte first")
        << ZPixmapFormat::fromMasks(16, Order::LeastSignificantFirst, 0xf800, 0x07e0, 0x001f)
        << QByteArray::fromHex("00f8"
                               "e007"
                               "1f00"
                               "ffff"
                               "1084")
        << QList<QRgb> { qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255),
               qRgb(132, 130, 132) }
        << false;
    // Only the byte order within each pixel changes: f8 00 is now read as 0xf800, which fills the
    // red mask.
    QTest::newRow("16 bits 5-6-5, most significant byte first")
        << ZPixmapFormat::fromMasks(16, Order::MostSignificantFirst, 0xf800, 0x07e0, 0x001f)
        << QByteArray::fromHex("f800"
                               "07e0")
        << QList<QRgb> { qRgb(255, 0, 0), qRgb(0, 255, 0) } << false;
    // The pixel still takes 16 bits, with the top one outside all masks. The last value, 0x0001,
    // is blue 1 of 31: 255 / 31 is about 8.2, which gives 8.
    QTest::newRow("15 bits 5-5-5")
        << ZPixmapFormat::fromMasks(16, Order::LeastSignificantFirst, 0x7c00, 0x03e0, 0x001f)
        << QByteArray::fromHex("007c"
                               "e003"
                               "0100")
        << QList<QRgb> { qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 8) } << false;
    // Channels of different widths each reach 255 when full: red and green from 7 of 7, blue from
    // 3 of 3.
    QTest::newRow("8 bits 3-3-2") << ZPixmapFormat::fromMasks(
        8, Order::LeastSignificantFirst, 0xe0, 0x1c, 0x03)
                                  << QByteArray::fromHex("e0"
                                                         "1c"
                                                         "03"
                                                         "ff")
                                  << QList<QRgb> { qRgb(255, 0, 0), qRgb(0, 255, 0),
                                         qRgb(0, 0, 255), qRgb(255, 255, 255) }
                                  << false;
    // Each byte is an index: 02 takes the third colour. The last one, 0xc8, is 200 and lies beyond
    // the three entries, so it must give opaque black instead of reading past the map.
    QTest::newRow("8-bit colormap")
        << ZPixmapFormat::fromColormap(
               8, Order::LeastSignificantFirst, { qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9) })
        << QByteArray::fromHex("02"
                               "00"
                               "01"
                               "c8")
        << QList<QRgb> { qRgb(7, 8, 9), qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(0, 0, 0) } << false;
}

void ZPixmapFormatTest::convertsRows()
{
    QFETCH(ZPixmapFormat, format);
    QFETCH(QByteArray, row);
    QFETCH(QList<QRgb>, pixels);
    QFETCH(bool, copiedAsItIs);

    QVERIFY(format.isValid());
    // QRgb is a number in the host's byte order, so whether a row can be copied unchanged depends
    // on the host. The expected flags hold for little-endian hosts; the converted colours below
    // are checked on every host.
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
        QCOMPARE(format.isRgb32(), copiedAsItIs);
    // Starts with zero pixels, whose alpha is 0. Every expected colour is opaque, so a pixel that
    // convertRow skipped is noticed, even where black is expected.
    std::vector<QRgb> converted(std::size_t(pixels.size()), 0);
    format.convertRow(reinterpret_cast<const unsigned char *>(row.constData()), converted.data(),
        int(pixels.size()));
    for (qsizetype i = 0; i < pixels.size(); ++i)
        QCOMPARE(converted[std::size_t(i)], pixels[i]);
}

void ZPixmapFormatTest::rejectsUnknownPixelSizes()
{
    QVERIFY(!ZPixmapFormat().isValid());
    // The masks would fit into 4 bits; it is the pixel size that is refused.
    QVERIFY(!ZPixmapFormat::fromMasks(4, Order::LeastSignificantFirst, 0x8, 0x4, 0x2).isValid());
    QVERIFY(!ZPixmapFormat::fromColormap(32, Order::LeastSignificantFirst, {}).isValid());
}

QTEST_GUILESS_MAIN(ZPixmapFormatTest)
#include "zpixmap_format_test.moc"
