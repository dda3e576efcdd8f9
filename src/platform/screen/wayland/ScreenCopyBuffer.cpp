#include "platform/screen/wayland/ScreenCopyBuffer.h"

namespace platform {

ScreenCopyBuffer::ScreenCopyBuffer(int width, int height, int stride)
    : m_width(width)
    , m_height(height)
    , m_stride(stride)
{
}

std::optional<ScreenCopyBuffer> ScreenCopyBuffer::accept(
    std::uint32_t width, std::uint32_t height, std::uint32_t stride, int bytesPerPixel)
{
    // Each factor is below 2^32, so no product of two overflows 64 bits.
    const std::int64_t rowBytes = std::int64_t(width) * bytesPerPixel;
    const std::int64_t bytes = std::int64_t(stride) * std::int64_t(height);
    if (width == 0 || height == 0 || bytesPerPixel <= 0 || std::int64_t(stride) < rowBytes
        || bytes > mostBytes)
        return std::nullopt;
    // Within the pool's limit, every size fits an int: the stride and the height are at most
    // the whole buffer, and the width at most the stride.
    return ScreenCopyBuffer(int(width), int(height), int(stride));
}

} // namespace platform
