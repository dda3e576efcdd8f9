/*
 * Scales a picture by picking one source pixel for each target pixel, with no blending between
 * neighbours.
 */
#include "forms/PictureReduction.h"

#include <QtMath>

#include <algorithm>
#include <vector>

namespace forms {

namespace {

    // The picture's column or row that the reduced one at `index` shows.
    int coveredFirst(int index, double ratio, int last)
    {
        // With ratio 1.5, indices 0 to 3 read 0, 1, 3, 4; past the edge the last pixel repeats.
        return std::clamp(qFloor(index * ratio), 0, last);
    }

} // namespace

QImage reducedPicture(const QImage &picture, QSize size, double ratio)
{
    QImage reduced(size, QImage::Format_RGB32);
    // An empty size or a failed allocation ends here, before the column table is sized.
    if (reduced.isNull())
        return reduced;
    if (picture.isNull() || ratio <= 0) {
        reduced.fill(Qt::black);
        return reduced;
    }
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    // Worked out once, since every row uses the same columns.
    std::vector<int> columns(std::size_t(size.width()));
    for (int x = 0; x < size.width(); ++x)
        columns[std::size_t(x)] = coveredFirst(x, ratio, source.width() - 1);
    for (int y = 0; y < size.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(
            source.constScanLine(coveredFirst(y, ratio, source.height() - 1)));
        auto *to = reinterpret_cast<QRgb *>(reduced.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            to[x] = from[columns[std::size_t(x)]];
    }
    return reduced;
}

} // namespace forms
