#include "overlay/LoupePicture.h"

#include "overlay/TextPicture.h"

#include <QPainter>

#include <algorithm>

namespace overlay {

namespace {

    constexpr QRgb border = qRgb(0, 0, 0);
    constexpr QRgb gridLine = qRgb(128, 128, 128);
    // Beyond the picture the cells are striped, which the cell of a single pixel never is.
    constexpr QRgb hatchLight = qRgb(160, 160, 160);
    constexpr QRgb hatchDark = qRgb(96, 96, 96);
    constexpr int centre = LoupePicture::side / 2;

    // Row by row and cell by cell: the loupe is drawn anew at every motion of the pointer.
    void drawGrid(QImage &image, const QImage &patch, const QRect &known)
    {
        constexpr int side = LoupePicture::side;
        constexpr int zoom = LoupePicture::zoom;
        constexpr int last = LoupePicture::gridSide - 1;
        uchar *bits = image.bits();
        const qsizetype rowBytes = image.bytesPerLine();
        for (int y = 0; y <= last; ++y) {
            auto *line = reinterpret_cast<QRgb *>(bits + y * rowBytes);
            if (y == 0 || y == last) {
                std::fill(line, line + last + 1, border);
                continue;
            }
            line[0] = border;
            line[last] = border;
            if (y % zoom == 0) {
                std::fill(line + 1, line + last, gridLine);
                continue;
            }
            const int row = y / zoom;
            const bool rowKnown = row >= known.top() && row <= known.bottom();
            const auto *source
                = rowKnown ? reinterpret_cast<const QRgb *>(patch.constScanLine(row)) : nullptr;
            for (int column = 0; column < side; ++column) {
                QRgb *cell = line + column * zoom;
                if (column > 0)
                    cell[0] = gridLine;
                if (rowKnown && column >= known.left() && column <= known.right()) {
                    std::fill(cell + 1, cell + zoom, source[column] | 0xff000000u);
                    continue;
                }
                for (int x = column * zoom + 1; x < (column + 1) * zoom; ++x)
                    line[x] = (x + y) % 6 < 3 ? hatchLight : hatchDark;
            }
        }
    }

    // A black line on the grid around the centre cell and a white one just inside it, so that
    // the centre shows on any picture.
    void outlineCentre(QPainter &painter)
    {
        const int first = centre * LoupePicture::zoom;
        const int size = LoupePicture::zoom;
        painter.setPen(QColor(border));
        painter.drawRect(first, first, size, size);
        painter.setPen(QColor(Qt::white));
        painter.drawRect(first + 1, first + 1, size - 2, size - 2);
    }

} // namespace

QImage LoupePicture::draw(const QImage &patch, const QRect &known, const QStringList &lines)
{
    if (patch.size() != QSize(side, side) || patch.format() != QImage::Format_RGB32)
        return QImage();
    const QImage text = TextPicture::draw(lines, gridSide);
    // The text's frame shares its top line with the grid's last one.
    QImage image(gridSide, gridSide - 1 + text.height(), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    drawGrid(image, patch, known);
    QPainter painter(&image);
    painter.drawImage(0, gridSide - 1, text);
    outlineCentre(painter);
    return image;
}

QRect LoupePicture::cellInside(int column, int row)
{
    const QRect cell(column * zoom + 1, row * zoom + 1, zoom - 1, zoom - 1);
    return column == centre && row == centre ? cell.adjusted(1, 1, -1, -1) : cell;
}

QString LoupePicture::positionText(QPoint point)
{
    return QStringLiteral("%1, %2").arg(point.x()).arg(point.y());
}

QString LoupePicture::colourText(QRgb colour)
{
    return QStringLiteral("#%1").arg(colour & 0xffffffu, 6, 16, QLatin1Char('0')).toUpper();
}

} // namespace overlay
