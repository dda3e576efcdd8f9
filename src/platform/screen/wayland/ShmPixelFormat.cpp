/*
 * Turns rows of shared-memory pixels into opaque QRgb values. fromCode() looks a format code up in
 * a fixed table and yields the pixel size and channel offsets, or nothing for a code not listed.
 * convertRow() then uses these to convert one row at a time.
 */
#include "platform/screen/wayland/ShmPixelFormat.h"

#include <cstring>

namespace platform {

namespace {

    constexpr std::uint32_t fourCharacterCode(char a, char b, char c, char d)
    {
        // The first character lands in the lowest byte: 'X', 'R', '2', '4' gives 0x34325258. Going
        // through uint8_t keeps a negative char from spreading its sign into the higher bytes.
        return std::uint32_t(std::uint8_t(a)) | std::uint32_t(std::uint8_t(b)) << 8
            | std::uint32_t(std::uint8_t(c)) << 16 | std::uint32_t(std::uint8_t(d)) << 24;
    }

    // The byte offsets of red, green and blue follow from each code's little-endian channel
    // order: XRGB8888 is the word x:R:G:B, so blue is the first byte in memory.
    struct Known
    {
        std::uint32_t code;
        int bytes;
        int red;
        int green;
        int blue;
    };

    constexpr Known known[] = {
        { 0, 4, 2, 1, 0 }, // ARGB8888
        { 1, 4, 2, 1, 0 }, // XRGB8888
        { fourCharacterCode('A', 'R', '2', '4'), 4, 2, 1, 0 },
        { fourCharacterCode('X', 'R', '2', '4'), 4, 2, 1, 0 },
        { fourCharacterCode('A', 'B', '2', '4'), 4, 0, 1, 2 }, // ABGR8888
        { fourCharacterCode('X', 'B', '2', '4'), 4, 0, 1, 2 }, // XBGR8888
        { fourCharacterCode('R', 'A', '2', '4'), 4, 3, 2, 1 }, // RGBA8888
        { fourCharacterCode('R', 'X', '2', '4'), 4, 3, 2, 1 }, // RGBX8888
        { fourCharacterCode('B', 'A', '2', '4'), 4, 1, 2, 3 }, // BGRA8888
        { fourCharacterCode('B', 'X', '2', '4'), 4, 1, 2, 3 }, // BGRX8888
        { fourCharacterCode('R', 'G', '2', '4'), 3, 2, 1, 0 }, // RGB888
        { fourCharacterCode('B', 'G', '2', '4'), 3, 0, 1, 2 }, // BGR888
    };

} // namespace

ShmPixelFormat::ShmPixelFormat(int bytes, int red, int green, int blue)
    : m_bytes(bytes)
    , m_red(red)
    , m_green(green)
    , m_blue(blue)
{
}

std::optional<ShmPixelFormat> ShmPixelFormat::fromCode(std::uint32_t code)
{
    for (const Known &format : known) {
        if (format.code == code)
            return ShmPixelFormat(format.bytes, format.red, format.green, format.blue);
    }
    return std::nullopt;
}

void ShmPixelFormat::convertRow(const unsigned char *source, QRgb *target, int width) const
{
    if (isRgb32() && Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        std::memcpy(target, source, std::size_t(width) * 4);
        // The copied fourth byte may hold alpha or padding, so it is forced to 255, matching what
        // qRgb() gives in the loop below.
        for (int x = 0; x < width; ++x)
            target[x] |= 0xff000000u;
        return;
    }
    for (int x = 0; x < width; ++x) {
        // Reading byte by byte works for 3-byte pixels and needs no alignment: with 3 bytes, pixel
        // 5 starts at byte 15, and RGB888 has its red at byte 17.
        const unsigned char *pixel = source + std::size_t(x) * std::size_t(m_bytes);
        target[x] = qRgb(pixel[m_red], pixel[m_green], pixel[m_blue]);
    }
}

} // namespace platform
