/*
 * Shrinks a picture by picking pixels, never averaging them. The columns and rows that each
 * reduced pixel covers are worked out once per axis, then every reduced pixel searches its block
 * for a drawn pixel and falls back to the block's corner. All pictures are brought to RGB32 first,
 * so that pixels can be read and compared as whole QRgb values.
 */
#include "platform/screen/PictureReduction.h"

#include <QtMath>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

    // The picture's columns or rows, from `first` to before `end`, that one reduced column or
    // row covers; always at least one.
    struct Covered
    {
        int first = 0;
        int end = 1;
    };

    // Needs at least one picture line, or the clamp bounds would cross; the caller turns null
    // pictures away first.
    std::vector<Covered> coveredLines(int count, double ratio, int pictureLines)
    {
        std::vector<Covered> lines(std::size_t(std::max(count, 0)));
        const int last = pictureLines - 1;
        for (int index = 0; index < count; ++index) {
            // At ratio 1.5 the first three ranges are 0 to 1, 1 to 3 and 3 to 4, the end excluded.
            // At ratio 0.5 the lower bound first + 1 keeps each range one line long, so neighbours
            // repeat a line.
            const int first = std::clamp(qFloor(index * ratio), 0, last);
            const int end = std::clamp(qFloor((index + 1) * ratio), first + 1, last + 1);
            lines[std::size_t(index)] = { first, end };
        }
        return lines;
    }

    // The first pixel of the block that differs from `under`, or the block's first pixel.
    QRgb shownPixel(const QImage &picture, const QImage *under, Covered columns, Covered rows)
    {
        // The search goes row by row, so the topmost differing pixel wins, and the leftmost within
        // its row.
        if (under) {
            for (int y = rows.first; y < rows.end; ++y) {
                const auto *drawn = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
                const auto *beneath = reinterpret_cast<const QRgb *>(under->constScanLine(y));
                for (int x = columns.first; x < columns.end; ++x) {
                    if (drawn[x] != beneath[x])
                        return drawn[x];
                }
            }
        }
        return reinterpret_cast<const QRgb *>(picture.constScanLine(rows.first))[columns.first];
    }

} // namespace

QImage reducedPicture(const QImage &picture, QSize size, double ratio, const QImage &under)
{
    QImage reduced(size, QImage::Format_RGB32);
    if (reduced.isNull())
        return reduced;
    if (picture.isNull() || ratio <= 0) {
        reduced.fill(Qt::black);
        return reduced;
    }
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    QImage beneath;
    // A picture of another size cannot be compared pixel for pixel, so it is ignored as if none
    // had been given.
    if (!under.isNull() && under.size() == source.size())
        beneath = under.convertToFormat(QImage::Format_RGB32);
    const QImage *compared = beneath.isNull() ? nullptr : &beneath;
    const std::vector<Covered> columns = coveredLines(size.width(), ratio, source.width());
    const std::vector<Covered> rows = coveredLines(size.height(), ratio, source.height());
    for (int y = 0; y < size.height(); ++y) {
        auto *to = reinterpret_cast<QRgb *>(reduced.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            to[x] = shownPixel(source, compared, columns[std::size_t(x)], rows[std::size_t(y)]);
    }
    return reduced;
}

} // namespace platform
