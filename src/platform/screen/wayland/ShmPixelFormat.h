#pragma once

#include <QRgb>

#include <cstdint>
#include <optional>

namespace platform {

// A Wayland shared-memory pixel format with eight bits per colour channel, and the conversion of
// its rows into RGB32. The formats are named by their DRM four-character codes, except the two
// oldest, which wl_shm numbers 0 (ARGB8888) and 1 (XRGB8888).
class ShmPixelFormat
{
public:
    // The format with this wl_shm code, if it is one of the eight-bit formats known here.
    static std::optional<ShmPixelFormat> fromCode(std::uint32_t code);

    int bytesPerPixel() const { return m_bytes; }
    // True when the rows already are RGB32 in memory apart from the byte above the colour.
    bool isRgb32() const { return m_red == 2 && m_green == 1 && m_blue == 0 && m_bytes == 4; }

    // Converts `width` pixels starting at `source` into `target`, with alpha forced to 0xff.
    void convertRow(const unsigned char *source, QRgb *target, int width) const;

private:
    ShmPixelFormat(int bytes, int red, int green, int blue);

    // Bytes per pixel and the byte offset of each channel inside a pixel.
    int m_bytes = 4;
    int m_red = 2;
    int m_green = 1;
    int m_blue = 0;
};

} // namespace platform
