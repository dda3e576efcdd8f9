#pragma once

#include "platform/screen/ScreenSource.h"
#include "platform/screen/x11/ZPixmapFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

class XcbConnection;

// The X11 screen, read from the root window on a connection of its own. The pixels travel
// through a shared memory segment (MIT-SHM) when the server offers it, otherwise in GetImage
// replies, in bands small enough for the server's request limit.
class XcbScreenSource : public ScreenSource
{
public:
    struct Options
    {
        // Whether MIT-SHM may be used when the server offers it.
        bool sharedMemory = true;
        // The most bytes one image reply may carry; 0 leaves it to the server's request limit.
        std::size_t bandBytes = 0;
    };

    XcbScreenSource();
    explicit XcbScreenSource(Options options);
    ~XcbScreenSource() override;

    // False when no X server could be reached; such a source reads nothing.
    bool isValid() const;
    // True while reads go through shared memory.
    bool usesSharedMemory() const { return m_sharedMemory; }

    QRect geometry() override;
    bool read(const QRect &area, QImage &target, QPoint at) override;
    QString failure() const override { return m_failure; }

private:
    bool readArea(const QRect &area, QImage &target, QPoint at);
    struct RowLayout
    {
        int bitsPerPixel = 0;
        int scanlinePad = 0;
        std::size_t stride(int width) const;
    };

    bool readShared(const QRect &area, QImage &target, QPoint at);
    bool readCore(const QRect &area, QImage &target, QPoint at);
    // Converts `rows` rows of the server's image into the target, starting at `at`.
    bool convert(const unsigned char *data, std::size_t size, int width, int rows,
        std::uint8_t depth, std::uint32_t visual, QImage &target, QPoint at);
    RowLayout layoutFor(std::uint8_t depth) const;
    const ZPixmapFormat &formatFor(std::uint8_t depth, std::uint32_t visual);
    int rowsPerBand(std::size_t bandBytes, std::size_t stride) const;

    bool attachSegment(std::size_t bytes);
    void detachSegment();
    void disableSharedMemory();

    std::unique_ptr<XcbConnection> m_connection;
    Options m_options;
    bool m_xwayland = false;
    QString m_failure;
    bool m_sharedMemory = false;
    std::uint32_t m_segment = 0;
    void *m_segmentAddress = nullptr;
    std::size_t m_segmentBytes = 0;
    // The format of the last visual seen; the root window keeps its visual for its lifetime.
    std::uint8_t m_formatDepth = 0;
    std::uint32_t m_formatVisual = 0;
    ZPixmapFormat m_format;
};

} // namespace platform
