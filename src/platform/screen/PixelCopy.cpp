#include "platform/screen/PixelCopy.h"

#include <cstring>

namespace platform {

void copyPixels(const QImage &from, const QRect &area, QImage &to, QPoint at)
{
    if (area.isEmpty())
        return;
    const qsizetype pixelBytes = from.depth() / 8;
    const auto rowBytes = std::size_t(qsizetype(area.width()) * pixelBytes);
    const qsizetype fromOffset = qsizetype(area.x()) * pixelBytes;
    const qsizetype toOffset = qsizetype(at.x()) * pixelBytes;
    if (&from == &to) {
        // Rows are taken in the order that reads each source row before it is overwritten, and
        // memmove copes with overlap inside a row.
        const bool upwards = at.y() > area.y();
        for (int i = 0; i < area.height(); ++i) {
            const int row = upwards ? area.height() - 1 - i : i;
            uchar *line = to.scanLine(at.y() + row);
            const uchar *source = to.constScanLine(area.y() + row);
            std::memmove(line + toOffset, source + fromOffset, rowBytes);
        }
        return;
    }
    for (int row = 0; row < area.height(); ++row) {
        std::memcpy(to.scanLine(at.y() + row) + toOffset,
            from.constScanLine(area.y() + row) + fromOffset, rowBytes);
    }
}

} // namespace platform
