#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

// The shape of a shared-memory buffer that a compositor asks a screen copy to be made in: its
// width and height in pixels and the bytes from one row to the next. The compositor's word is
// checked before any memory is made for it: every size is worked out in 64 bits, the rows must
// hold their pixels, and the whole buffer must fit the shared-memory pool, whose size Wayland
// counts in a signed 32-bit number. A compositor that asks for more is refused, not obeyed.
class ScreenCopyBuffer
{
public:
    // The largest buffer: the most a shared-memory pool can hold.
    static constexpr std::int64_t mostBytes = INT32_MAX;

    // The buffer for these sizes, or none where they are not sound.
    static std::optional<ScreenCopyBuffer> accept(
        std::uint32_t width, std::uint32_t height, std::uint32_t stride, int bytesPerPixel);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int stride() const { return m_stride; }
    std::size_t bytes() const { return std::size_t(m_stride) * std::size_t(m_height); }

private:
    ScreenCopyBuffer(int width, int height, int stride);

    int m_width;
    int m_height;
    int m_stride;
};

} // namespace platform
