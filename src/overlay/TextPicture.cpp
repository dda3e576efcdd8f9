/*
 * Turns lines of text into a framed picture: it settles the font size first, takes the picture's
 * height from that font's metrics, and only then paints. Measuring and painting must use the same
 * font, or the lines would not fit the picture made for them.
 */
#include "overlay/TextPicture.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace overlay {

namespace {

    constexpr QRgb frame = qRgb(0, 0, 0);
    constexpr QRgb background = qRgb(255, 255, 192);
    constexpr QRgb text = qRgb(0, 0, 0);
    // Between the text and the frame, on every side.
    constexpr int margin = 2;
    // The smallest size in which digits still read.
    constexpr int smallestPixelSize = 8;

    int widest(const QFont &font, const QStringList &lines)
    {
        const QFontMetrics metrics(font);
        int width = 0;
        for (const QString &line : lines)
            width = std::max(width, metrics.horizontalAdvance(line));
        return width;
    }

} // namespace

QImage TextPicture::draw(const QStringList &lines, int width)
{
    // The program's own font, as the readout shows it.
    QFont font;
    const int room = width - 2 * (margin + 1);
    // QFontInfo gives pixels even for a font set in points, where QFont::pixelSize() is -1. A
    // width of 121 leaves room for 115; at 8 pixels the loop stops even if a line is still wider.
    for (int size = QFontInfo(font).pixelSize();
         width > 0 && size > smallestPixelSize && widest(font, lines) > room;)
        font.setPixelSize(--size);
    const QFontMetrics metrics(font);
    const int shownWidth = width > 0 ? width : widest(font, lines) + 2 * (margin + 1);
    const int height = int(lines.size()) * metrics.height() + 2 * (margin + 1);
    QImage picture(shownWidth, height, QImage::Format_RGB32);
    if (picture.isNull())
        return picture;
    picture.fill(background);
    QPainter painter(&picture);
    painter.setPen(QColor(frame));
    // A one-pixel outline reaches one pixel beyond the size given, hence the - 1.
    painter.drawRect(0, 0, shownWidth - 1, height - 1);
    painter.setFont(font);
    painter.setPen(QColor(text));
    for (int i = 0; i < lines.size(); ++i) {
        const QRect line(1, margin + 1 + i * metrics.height(), shownWidth - 2, metrics.height());
        painter.drawText(line, Qt::AlignCenter, lines[i]);
    }
    return picture;
}

} // namespace overlay
