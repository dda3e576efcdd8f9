/*
 * Turns the selection's corner values into the positions and text of the overlay's parts, without
 * changing the selection. The handles are placed first because the readout's position is derived
 * from handle 2.
 */
#include "overlay/FramePlacement.h"

#include "forms/WholeNumbers.h"
#include "overlay/CornerValues.h"
#include "overlay/HandleFields.h"

namespace overlay {

namespace {
    constexpr int handleOffset = 5;

    QPoint handleAt(const Snap &selection, int index)
    {
        // The dereference needs an index from 0 to 3, which the loop over the four handles keeps.
        const HandleFields &handle = *HandleFields::of(index);
        return QPoint(saturatedTo32Bits(std::int64_t(selection.*handle.x) - handleOffset),
            saturatedTo32Bits(std::int64_t(selection.*handle.y) - handleOffset));
    }
} // namespace

FramePlacement FramePlacement::of(const Snap &selection, QSize handleSize)
{
    FramePlacement placement;
    for (int index = 0; index < int(placement.handles.size()); ++index)
        placement.handles[std::size_t(index)] = handleAt(selection, index);
    placement.width = span(selection.SelX1, selection.SelX2);
    placement.height = span(selection.SelY1, selection.SelY2);
    placement.frameOrigin = QPoint(selection.SelX1, selection.SelY1);
    const QPoint handle2 = placement.handles[2];
    // With corner 2 at (100, 80), handle 2 starts at (95, 75) and a 10 x 10 handle puts the
    // readout at (105, 85).
    placement.readout = QPoint(saturatedTo32Bits(std::int64_t(handle2.x()) + handleSize.width()),
        saturatedTo32Bits(std::int64_t(handle2.y()) + handleSize.height()));
    placement.caption = sizeCaption(placement.width, placement.height);
    return placement;
}

QString sizeCaption(std::int32_t width, std::int32_t height)
{
    // The blank after the x is numberText's sign place.
    return forms::numberText(width) + QStringLiteral(" x") + forms::numberText(height)
        + QLatin1Char(' ');
}

} // namespace overlay
