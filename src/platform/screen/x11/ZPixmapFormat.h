#pragma once

#include <QList>
#include <QRgb>

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

// How an X server lays out the pixels of a Z-format image, and the conversion of its rows into
// RGB32. A direct-colour visual is described by its channel masks, a visual with a colormap by
// the colours of its pixel values. Only the pixel format is converted; the geometry of the rows
// is the caller's business.
class ZPixmapFormat
{
public:
    enum class ByteOrder { LeastSignificantFirst, MostSignificantFirst };

    ZPixmapFormat() = default;

    // A TrueColor (or DirectColor) visual: each channel sits under its contiguous mask.
    static ZPixmapFormat fromMasks(int bitsPerPixel, ByteOrder order, std::uint32_t redMask,
        std::uint32_t greenMask, std::uint32_t blueMask);
    // A visual whose pixel values index a colormap, such as PseudoColor or StaticGray; pixel
    // values past the end of `colours` read as black.
    static ZPixmapFormat fromColormap(
        int bitsPerPixel, ByteOrder order, const QList<QRgb> &colours);

    // False for a default-constructed format and for pixel sizes other than 8, 16, 24 and 32 bits.
    bool isValid() const { return m_bitsPerPixel != 0; }
    int bitsPerPixel() const { return m_bitsPerPixel; }

    // True when the server's rows already are RGB32 in this machine's memory, apart from the
    // byte above the colour, so that a row is copied as it is.
    bool isRgb32() const { return m_rgb32; }

    // Converts `width` pixels starting at `source` into `target`, with alpha forced to 0xff.
    void convertRow(const unsigned char *source, QRgb *target, int width) const;

private:
    struct Channel
    {
        int shift = 0;
        int bits = 0;
        // Scales a channel of fewer than eight bits to the full 0..255 range.
        std::array<unsigned char, 256> widen {};

        static Channel fromMask(std::uint32_t mask);
        int eightBits(std::uint32_t pixel) const;
    };

    std::uint32_t readPixel(const unsigned char *at) const;
    QRgb fromMaskedPixel(std::uint32_t pixel) const;

    int m_bitsPerPixel = 0;
    ByteOrder m_order = ByteOrder::LeastSignificantFirst;
    bool m_rgb32 = false;
    Channel m_red;
    Channel m_green;
    Channel m_blue;
    // Every pixel value's colour, for pixels of up to 16 bits.
    std::vector<QRgb> m_table;
};

} // namespace platform
