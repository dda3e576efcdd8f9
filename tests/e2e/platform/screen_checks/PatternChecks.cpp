/*
 * Screen shots are checked pixel by pixel against values computed from DesktopPattern, or against
 * a second image, with exact equality and no tolerance. The selection's geometry comes from one
 * handle size: readoutPlace() builds on it, and selectionMarks() and readoutShown() build on
 * readoutPlace(). findShown() cuts the expected picture out of the pattern, lets findBlock()
 * search for it and endsThere() judge its edges. No state is kept between calls, so they may come
 * in any order.
 */
#include "PatternChecks.h"

#include "support/DesktopPattern.h"
#include "support/InvertedColour.h"

#include <QStringList>

#include <algorithm>

namespace PatternChecks {

namespace {

    // Where `block` stands in `shot` other than at `exceptAt`, if anywhere.
    std::optional<QPoint> findBlock(const QImage &shot, const QImage &block, QPoint exceptAt)
    {
        // Comparing the first pixel spares a copy of the block at almost every position. Matches
        // are tried row by row, so the topmost one wins; a block larger than the shot is never
        // found.
        const QRgb first = block.pixel(0, 0);
        for (int y = 0; y + block.height() <= shot.height(); ++y) {
            for (int x = 0; x + block.width() <= shot.width(); ++x) {
                if (shot.pixel(x, y) != first || QPoint(x, y) == exceptAt)
                    continue;
                // QImage's equality also compares formats, so the shot must have the format of the
                // pattern's image.
                if (shot.copy(QRect(QPoint(x, y), block.size())) == block)
                    return QPoint(x, y);
            }
        }
        return std::nullopt;
    }

    // Whether the picture shown at `at`, `size` device pixels large, ends there: the pixels right
    // of it and below it do not go on with the pattern beyond `region`.
    bool endsThere(const QImage &shot, QPoint at, QSize size, const QRect &region)
    {
        // Only one pixel on each side is tested, level with the picture's top left corner. A
        // neighbour outside the shot counts as an end.
        const QPoint right = at + QPoint(size.width(), 0);
        const QPoint below = at + QPoint(0, size.height());
        return (!shot.rect().contains(right)
                   || shot.pixel(right) != DesktopPattern::at(region.right() + 1, region.top()))
            && (!shot.rect().contains(below)
                || shot.pixel(below) != DesktopPattern::at(region.left(), region.bottom() + 1));
    }

} // namespace

namespace {

    // The handles are 10 pixels square, centred on the selection's corners.
    constexpr int handleSide = 10;
    constexpr QSize readoutSize(69, 15);

} // namespace

QRect readoutPlace(const QRect &selection)
{
    // QRect::bottomRight() is the last pixel inside: a selection from (5, 4) to (42, 41) puts the
    // readout at (47, 46), 69 x 15 pixels large.
    return QRect(selection.bottomRight() + QPoint(handleSide / 2, handleSide / 2), readoutSize);
}

QRegion selectionMarks(const QRect &selection)
{
    const int half = handleSide / 2;
    // The region is a filled rectangle, so the selection's interior is covered as well as its
    // frame.
    return QRegion(selection.adjusted(-half, -half, half, half)) + readoutPlace(selection);
}

bool readoutShown(const QImage &shot, const QRect &selection)
{
    // A pixel inside the readout's border, left of its text.
    const QPoint inside = readoutPlace(selection).topLeft() + QPoint(2, 2);
    return !shot.isNull() && shot.rect().contains(inside) && shot.pixel(inside) == readoutColour;
}

bool differWithin(const QImage &a, const QImage &b, const QRegion &region)
{
    // An empty region gives false, as there is no part to compare.
    return std::any_of(region.begin(), region.end(),
        [&](const QRect &part) { return a.copy(part) != b.copy(part); });
}

QString missingFrameSides(const QImage &shot, const QRegion &skip)
{
    const struct
    {
        const char *side;
        QPoint at;
    } sides[] = { { "left", QPoint(5, 22) }, { "right", QPoint(42, 22) }, { "top", QPoint(22, 4) },
        { "bottom", QPoint(22, 41) } };
    QStringList missing;
    for (const auto &side : sides) {
        if (skip.contains(side.at))
            continue;
        // The shot must reach at least to (42, 41) for these positions to be valid.
        if (shot.pixel(side.at) != inverted(DesktopPattern::at(side.at.x(), side.at.y())))
            missing << QLatin1String(side.side);
    }
    return missing.join(QStringLiteral(", "));
}

std::optional<QPoint> findShown(
    const QImage &shot, const QSize &layout, const QRect &region, int scale)
{
    const QImage block = DesktopPattern::image(layout).copy(region);
    // The scaled size is tried first and the plain one only if that is not found. With a scale of
    // 1 the first pass decides.
    for (const int each : { scale, 1 }) {
        // The default fast transformation repeats pixels without blending, which the exact
        // comparison needs: 100 x 50 becomes 200 x 100 at scale 2.
        const QImage shown = each == 1 ? block : block.scaled(block.size() * each);
        // The desktop itself shows the region at its own place, so a match there is not the
        // window.
        const std::optional<QPoint> at = findBlock(shot, shown, region.topLeft());
        if (at && !endsThere(shot, *at, shown.size(), region))
            return std::nullopt;
        if (at || each == 1)
            return at;
    }
    return std::nullopt;
}

QString differences(const QImage &shot, const QRegion &except, const ShownAt &shownAt)
{
    int count = 0;
    QRect around;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QPoint shown = shownAt ? shownAt(QPoint(x, y)) : QPoint(x, y);
            // `except` is in the shot's coordinates; only the pattern is looked up at the mapped
            // position.
            if (!except.contains(QPoint(x, y))
                && shot.pixel(x, y) != DesktopPattern::at(shown.x(), shown.y())) {
                ++count;
                // Uniting with a null rectangle yields the other one, so the first pixel starts
                // the bounds. Pixels (3, 2) and (7, 5) give (3, 2) 5 x 4.
                around = around.united(QRect(x, y, 1, 1));
            }
        }
    }
    if (count == 0)
        return {};
    return QStringLiteral("%1 pixels differ from the desktop within (%2, %3) %4 x %5")
        .arg(count)
        .arg(around.x())
        .arg(around.y())
        .arg(around.width())
        .arg(around.height());
}

QRect differingArea(const QImage &shot, const QImage &desktop, const QRegion &except)
{
    QRect around;
    // Only the area common to both images, from the top left, is compared.
    const int width = std::min(shot.width(), desktop.width());
    const int height = std::min(shot.height(), desktop.height());
    for (int y = 0; y < height; ++y) {
        // Reading lines as QRgb requires both images to have 32 bits per pixel, in the same
        // layout.
        const auto *shown = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        const auto *bare = reinterpret_cast<const QRgb *>(desktop.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (shown[x] != bare[x] && !except.contains(QPoint(x, y)))
                around = around.united(QRect(x, y, 1, 1));
        }
    }
    return around;
}

} // namespace PatternChecks
