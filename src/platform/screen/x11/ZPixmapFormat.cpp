/*
 * Turns rows of server pixels into opaque RGB32. The two factories fix the pixel size, byte order
 * and conversion method once, and convertRow then takes the cheapest path the format allows: a
 * straight copy, a table lookup, or shifting and scaling each channel. Pixels of 8 and 16 bits go
 * through a table filled in advance; wider ones with masks are computed one by one. A factory
 * given a pixel size it can't handle returns an invalid format, for which convertRow leaves the
 * target untouched.
 */
#include "platform/screen/x11/ZPixmapFormat.h"

#include <QtEndian>

#include <bit>
#include <cstring>

namespace platform {

namespace {

    constexpr QRgb opaque = 0xff000000u;
    // Pixels up to this size are converted through a table of every value.
    constexpr int tableBitsLimit = 16;

    bool supportedPixelSize(int bitsPerPixel)
    {
        return bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
    }

    constexpr ZPixmapFormat::ByteOrder hostOrder = Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        ? ZPixmapFormat::ByteOrder::LeastSignificantFirst
        : ZPixmapFormat::ByteOrder::MostSignificantFirst;

} // namespace

ZPixmapFormat::Channel ZPixmapFormat::Channel::fromMask(std::uint32_t mask)
{
    Channel channel;
    // An empty mask leaves zero bits, which eightBits reads as 0; it also keeps countr_zero's
    // answer of 32 from becoming a shift.
    if (mask == 0)
        return channel;
    channel.shift = std::countr_zero(mask);
    channel.bits = std::popcount(mask);
    // Rounds to the nearest step: with mask 0xf800 the shift is 11 and there are 5 bits, so value
    // 16 becomes (16 * 255 + 15) / 31 = 132, and 31 becomes 255.
    if (channel.bits < 8) {
        const unsigned maximum = (1u << channel.bits) - 1;
        for (unsigned value = 0; value <= maximum; ++value)
            channel.widen[value]
                = static_cast<unsigned char>((value * 255 + maximum / 2) / maximum);
    }
    return channel;
}

int ZPixmapFormat::Channel::eightBits(std::uint32_t pixel) const
{
    if (bits == 0)
        return 0;
    // Shifting a 32-bit one by 32 is undefined, so a full-width channel takes 0 - 1, which wraps
    // to all ones.
    const std::uint32_t value = (pixel >> shift) & ((bits >= 32 ? 0u : (1u << bits)) - 1);
    // Wider channels keep their top eight bits: a 10-bit 1023 becomes 1023 >> 2 = 255.
    if (bits >= 8)
        return int(value >> (bits - 8));
    return widen[value];
}

ZPixmapFormat ZPixmapFormat::fromMasks(int bitsPerPixel, ByteOrder order, std::uint32_t redMask,
    std::uint32_t greenMask, std::uint32_t blueMask)
{
    ZPixmapFormat format;
    if (!supportedPixelSize(bitsPerPixel))
        return format;
    format.m_bitsPerPixel = bitsPerPixel;
    format.m_order = order;
    format.m_red = Channel::fromMask(redMask);
    format.m_green = Channel::fromMask(greenMask);
    format.m_blue = Channel::fromMask(blueMask);
    format.m_rgb32 = bitsPerPixel == 32 && order == hostOrder && redMask == 0x00ff0000u
        && greenMask == 0x0000ff00u && blueMask == 0x000000ffu;
    // The channels must be set by now, since fromMaskedPixel reads them. The table gets 256 or
    // 65536 entries, one for each value readPixel can return, so lookups need no bounds check.
    if (bitsPerPixel <= tableBitsLimit) {
        format.m_table.resize(std::size_t(1) << bitsPerPixel);
        for (std::uint32_t pixel = 0; pixel < format.m_table.size(); ++pixel)
            format.m_table[pixel] = format.fromMaskedPixel(pixel);
    }
    return format;
}

ZPixmapFormat ZPixmapFormat::fromColormap(
    int bitsPerPixel, ByteOrder order, const QList<QRgb> &colours)
{
    ZPixmapFormat format;
    // A colormap of 24 or 32-bit pixels does not occur in practice and would not fit a table.
    if (!supportedPixelSize(bitsPerPixel) || bitsPerPixel > tableBitsLimit)
        return format;
    format.m_bitsPerPixel = bitsPerPixel;
    format.m_order = order;
    // Starting from opaque black covers pixel values the colormap doesn't reach; colours beyond
    // the table's size are ignored.
    format.m_table.assign(std::size_t(1) << bitsPerPixel, opaque);
    const std::size_t known = std::min(format.m_table.size(), std::size_t(colours.size()));
    for (std::size_t pixel = 0; pixel < known; ++pixel)
        format.m_table[pixel] = colours[qsizetype(pixel)] | opaque;
    return format;
}

std::uint32_t ZPixmapFormat::readPixel(const unsigned char *at) const
{
    const bool little = m_order == ByteOrder::LeastSignificantFirst;
    switch (m_bitsPerPixel) {
    case 8:
        return at[0];
    case 16:
        return little ? qFromLittleEndian<quint16>(at) : qFromBigEndian<quint16>(at);
    case 24:
        // No 24-bit integer type exists, so the three bytes are assembled by hand: 11 22 33 reads
        // as 0x332211 when little-endian and 0x112233 otherwise.
        return little
            ? std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16
            : std::uint32_t(at[2]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[0]) << 16;
    default:
        return little ? qFromLittleEndian<quint32>(at) : qFromBigEndian<quint32>(at);
    }
}

QRgb ZPixmapFormat::fromMaskedPixel(std::uint32_t pixel) const
{
    return qRgb(m_red.eightBits(pixel), m_green.eightBits(pixel), m_blue.eightBits(pixel));
}

void ZPixmapFormat::convertRow(const unsigned char *source, QRgb *target, int width) const
{
    if (width <= 0 || !isValid())
        return;
    if (m_rgb32) {
        // The usual 24-bit visual: the row is already RGB32; only the unused top byte, which
        // the server leaves undefined, is made opaque.
        std::memcpy(target, source, std::size_t(width) * sizeof(QRgb));
        for (int x = 0; x < width; ++x)
            target[x] |= opaque;
        return;
    }
    const int pixelBytes = m_bitsPerPixel / 8;
    if (!m_table.empty()) {
        for (int x = 0; x < width; ++x)
            target[x] = m_table[readPixel(source + x * pixelBytes)];
        return;
    }
    for (int x = 0; x < width; ++x)
        target[x] = fromMaskedPixel(readPixel(source + x * pixelBytes));
}

} // namespace platform
