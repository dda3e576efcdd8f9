/*
 * Checks a picture pixel by pixel against either the computed desktop pattern or a second picture.
 * Both kinds of comparison hand compareRegion() two callables, one that gives the expected colour
 * and one that words a mismatch; compareRegion() validates the region, scans it and counts. The
 * scan continues past the first difference, so a message names the first wrong pixel and the
 * total. An Outcome starts as not matching, so an early return counts as a failure.
 */
#include "harness/ImageComparison.h"

#include "support/DesktopPattern.h"

#include <functional>

namespace {

// Drops the alpha byte, so 0xff102030 and 0x00102030 compare equal.
constexpr QRgb rgbMask = 0x00ffffff;

QString pointText(const QPoint &point)
{
    return QStringLiteral("(%1, %2)").arg(point.x()).arg(point.y());
}

// Walks `region` of `actual` and asks `expectedAt` for the colour each pixel should have,
// counting the differences and describing the first one.
ImageComparison::Outcome compareRegion(const QImage &actual, const QRect &region,
    const std::function<QRgb(int, int)> &expectedAt,
    const std::function<QString(int, int, QRgb)> &describe)
{
    ImageComparison::Outcome outcome;
    if (actual.isNull()) {
        outcome.message = QStringLiteral("the captured picture is empty");
        return outcome;
    }
    // An empty region would otherwise match without comparing anything, and one reaching outside
    // the picture would read beyond its scan lines.
    if (region.isEmpty() || !actual.rect().contains(region)) {
        outcome.message
            = QStringLiteral("the region %1 x %2 at %3 does not lie inside the %4 x %5 picture")
                  .arg(region.width())
                  .arg(region.height())
                  .arg(pointText(region.topLeft()))
                  .arg(actual.width())
                  .arg(actual.height());
        return outcome;
    }
    // In this format each pixel is one QRgb, which the cast of the scan line below relies on.
    const QImage rgb = actual.convertToFormat(QImage::Format_RGB32);
    QString first;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = region.left(); x <= region.right(); ++x) {
            // expectedAt takes offsets from the region's corner, while describe takes picture
            // coordinates. With a region at (10, 20), pixel (12, 25) asks for expectedAt(2, 5).
            const QRgb expected = expectedAt(x - region.left(), y - region.top()) & rgbMask;
            const QRgb seen = line[x] & rgbMask;
            if (seen == expected)
                continue;
            if (outcome.differingPixels == 0)
                first = describe(x, y, seen);
            ++outcome.differingPixels;
        }
    }
    outcome.matches = outcome.differingPixels == 0;
    if (!outcome.matches) {
        // Widened before multiplying, so that the product is not computed in int.
        const qsizetype total = static_cast<qsizetype>(region.width()) * region.height();
        outcome.message = QStringLiteral("%1; %2 of %3 pixels differ")
                              .arg(first)
                              .arg(outcome.differingPixels)
                              .arg(total);
    }
    return outcome;
}

} // namespace

ImageComparison::Outcome ImageComparison::againstPattern(
    const QImage &captured, const QRect &region, const QPoint &patternOrigin)
{
    const auto expectedAt = [&](int dx, int dy) {
        return DesktopPattern::at(patternOrigin.x() + dx, patternOrigin.y() + dy);
    };
    const auto describe = [&](int x, int y, QRgb seen) {
        // With patternOrigin (100, 50) and a region at (10, 20), pixel (12, 25) belongs to pattern
        // point (102, 55).
        const QPoint patternPoint = patternOrigin + QPoint(x, y) - region.topLeft();
        return QStringLiteral(
            "pixel %1 of the capture is %2, the pattern at %3 is %4 (%2 is the pattern at %5)")
            .arg(pointText(QPoint(x, y)), colourName(seen), pointText(patternPoint),
                colourName(DesktopPattern::at(patternPoint.x(), patternPoint.y())),
                pointText(DesktopPattern::locate(seen)));
    };
    return compareRegion(captured, region, expectedAt, describe);
}

ImageComparison::Outcome ImageComparison::againstPattern(
    const QImage &captured, const QPoint &patternOrigin)
{
    return againstPattern(captured, captured.rect(), patternOrigin);
}

ImageComparison::Outcome ImageComparison::againstImage(const QImage &actual, const QImage &expected)
{
    // Equal sizes keep every reference.pixel() call inside the expected picture. Two null pictures
    // pass this check, but compareRegion() then reports the captured one as empty.
    if (actual.size() != expected.size()) {
        Outcome outcome;
        outcome.message = QStringLiteral("the picture is %1 x %2, expected %3 x %4")
                              .arg(actual.width())
                              .arg(actual.height())
                              .arg(expected.width())
                              .arg(expected.height());
        return outcome;
    }
    const QImage reference = expected.convertToFormat(QImage::Format_RGB32);
    const auto expectedAt = [&](int x, int y) { return reference.pixel(x, y); };
    const auto describe = [&](int x, int y, QRgb seen) {
        return QStringLiteral("pixel %1 is %2, expected %3")
            .arg(pointText(QPoint(x, y)), colourName(seen), colourName(reference.pixel(x, y)));
    };
    // The region starts at (0, 0), so offsets and picture coordinates are the same for both
    // callables.
    return compareRegion(actual, actual.rect(), expectedAt, describe);
}

QString ImageComparison::colourName(QRgb colour)
{
    // Pads to six digits: 0xff00000a becomes "#00000a".
    return QStringLiteral("#%1").arg(colour & rgbMask, 6, 16, QLatin1Char('0'));
}
