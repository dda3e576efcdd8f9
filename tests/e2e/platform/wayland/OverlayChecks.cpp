#include "OverlayChecks.h"

#include "SwayDesktop.h"
#include "support/DesktopPattern.h"
#include "support/InvertedColour.h"

#include <QStringList>

#include <algorithm>

namespace OverlayChecks {

using SwayDesktop::outputScale;
using SwayDesktop::pointerAt;
using SwayDesktop::shownAt;

namespace {

    // Where `block` stands in `shot` other than at `exceptAt`, if anywhere.
    std::optional<QPoint> findBlock(const QImage &shot, const QImage &block, QPoint exceptAt)
    {
        const QRgb first = block.pixel(0, 0);
        for (int y = 0; y + block.height() <= shot.height(); ++y) {
            for (int x = 0; x + block.width() <= shot.width(); ++x) {
                if (shot.pixel(x, y) != first || QPoint(x, y) == exceptAt)
                    continue;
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
        const QPoint right = at + QPoint(size.width(), 0);
        const QPoint below = at + QPoint(0, size.height());
        return (!shot.rect().contains(right)
                   || shot.pixel(right) != DesktopPattern::at(region.right() + 1, region.top()))
            && (!shot.rect().contains(below)
                || shot.pixel(below) != DesktopPattern::at(region.left(), region.bottom() + 1));
    }

} // namespace

QRect cursorBox(QPoint at)
{
    const int scale = outputScale();
    return QRect(at - QPoint(24, 24) * scale, QSize(48, 48) * scale);
}

QRegion notCompared() { return QRegion(selectionCorner) + cursorBox(pointerAt()); }

bool differWithin(const QImage &a, const QImage &b, const QRegion &region)
{
    return std::any_of(region.begin(), region.end(),
        [&](const QRect &part) { return a.copy(part) != b.copy(part); });
}

QString missingFrameSides(const QImage &shot)
{
    const struct
    {
        const char *side;
        QPoint at;
    } sides[] = { { "left", QPoint(5, 22) }, { "right", QPoint(42, 22) }, { "top", QPoint(22, 4) },
        { "bottom", QPoint(22, 41) } };
    QStringList missing;
    for (const auto &side : sides) {
        if (cursorBox(pointerAt()).contains(side.at))
            continue;
        if (shot.pixel(side.at) != inverted(DesktopPattern::at(side.at.x(), side.at.y())))
            missing << QLatin1String(side.side);
    }
    return missing.join(QStringLiteral(", "));
}

std::optional<QPoint> findShown(const QImage &shot, const QSize &layout, const QRect &region)
{
    const QImage block = DesktopPattern::image(layout).copy(region);
    for (const int scale : { outputScale(), 1 }) {
        const QImage shown = scale == 1 ? block : block.scaled(block.size() * scale);
        const std::optional<QPoint> at = findBlock(shot, shown, region.topLeft());
        if (at && !endsThere(shot, *at, shown.size(), region))
            return std::nullopt;
        if (at || scale == 1)
            return at;
    }
    return std::nullopt;
}

QString differences(const QImage &shot, const QRegion &except)
{
    int count = 0;
    QRect around;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QPoint shown = shownAt(QPoint(x, y));
            if (!except.contains(QPoint(x, y))
                && shot.pixel(x, y) != DesktopPattern::at(shown.x(), shown.y())) {
                ++count;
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

} // namespace OverlayChecks
