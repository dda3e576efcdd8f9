#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

// Pixel-exact comparisons of captured pictures, with failure messages that say where the first
// difference is, what both colours are and, for pattern comparisons, which desktop pixel the
// wrong colour actually shows. Alpha is ignored: screens and BMP files have none.
//
//   const auto outcome = ImageComparison::againstPattern(shot, region, origin);
//   QVERIFY2(outcome.matches, qPrintable(outcome.message));
class ImageComparison
{
public:
    struct Outcome
    {
        bool matches = false;
        // Empty when the pictures match.
        QString message;
        qsizetype differingPixels = 0;
    };

    // Compares the rectangle `region` of `captured` with the desktop pattern of the same size
    // whose upper left corner is the pattern pixel `patternOrigin`.
    static Outcome againstPattern(
        const QImage &captured, const QRect &region, const QPoint &patternOrigin);

    // Compares all of `captured` with the pattern from `patternOrigin` on.
    static Outcome againstPattern(const QImage &captured, const QPoint &patternOrigin = {});

    // Compares two pictures of the same size pixel by pixel.
    static Outcome againstImage(const QImage &actual, const QImage &expected);

    // "#rrggbb", the form every message uses.
    static QString colourName(QRgb colour);
};
