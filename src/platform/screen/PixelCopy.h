#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

namespace platform {

// Copies the pixels of `area` in `from` into `to`, the area's top-left pixel landing at `at`,
// row by row and byte for byte. Both pictures have the same depth, and the caller has made sure
// that both rectangles lie wholly inside their pictures. `from` and `to` may be the same
// picture, also with overlapping rectangles: every source pixel is read before it is written.
void copyPixels(const QImage &from, const QRect &area, QImage &to, QPoint at);

} // namespace platform
