#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

namespace overlay {

// What the loupe shows: a square of picture pixels around the point, each enlarged to a cell of
// 8 x 8 screen pixels with a grid line between the cells and the centre cell outlined, and under
// it a few lines of text (the point's position and its colour) in the readout's colours.
struct LoupePicture
{
    // Picture pixels on each side of the square; the point is the middle one.
    static constexpr int side = 15;
    static constexpr int zoom = 8;
    // The square with its grid: a line before every cell and one after the last.
    static constexpr int gridSide = side * zoom + 1;

    // The loupe for the `side` x `side` pixels of `patch` (QImage::Format_RGB32), of which only
    // those inside `known` (in the patch's coordinates) are picture pixels: the others lie
    // beyond the picture, and their cells are hatched.
    static QImage draw(const QImage &patch, const QRect &known, const QStringList &lines);

    // The loupe's pixels that show nothing but the patch pixel (column, row): its cell without
    // the grid lines, and for the centre cell also without its outline.
    static QRect cellInside(int column, int row);

    // "1234, 567": a point's position in desktop pixels.
    static QString positionText(QPoint point);
    // "#1A2B3C": a colour's red, green and blue in hexadecimal.
    static QString colourText(QRgb colour);
};

} // namespace overlay
