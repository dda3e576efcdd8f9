/*
 * Works out a rectangle's outline as a region and draws it into an image that the container
 * supplies. Setters and the apply methods end in changed(), which stores the new outline and
 * reports it to the container together with the old one. Painting uses that stored outline, so
 * both sides work from the same pixels.
 */
#include "forms/Shape.h"

#include "forms/Container.h"

#include <QImage>

#include <algorithm>

namespace forms {

Shape::Shape(Container &container, const QString &name, const Geometry &geometry)
    : Control(container, name, geometry)
{
    container.addShape(this);
    changed();
}

Shape::~Shape()
{
    // Removed first, so that the container no longer holds this shape when it hears that the last
    // outline gives way to nothing.
    container().removeShape(this);
    container().shapeChanged(m_shown, QRegion());
}

void Shape::setBorderStyle(Border border)
{
    if (border == m_border)
        return;
    m_border = border;
    changed();
}

void Shape::setBorderWidth(int width)
{
    if (width == m_borderWidth)
        return;
    m_borderWidth = width;
    changed();
}

void Shape::setDrawMode(DrawMode mode)
{
    if (mode == m_drawMode)
        return;
    m_drawMode = mode;
    changed();
}

QRegion Shape::outline() const
{
    if (!isVisible())
        return QRegion();
    QRect box = pixelRect();
    // A shape narrower or lower than a pixel still shows as a line.
    box.setWidth(std::max(1, box.width()));
    box.setHeight(std::max(1, box.height()));
    const int line = std::max(1, m_borderWidth);
    // With a line of 2, a box 4 wide has no room for a hole and is filled; one 5 wide keeps a hole
    // of 1.
    if (box.width() <= 2 * line || box.height() <= 2 * line)
        return QRegion(box);
    QRegion ring(box);
    return ring.subtracted(QRegion(box.adjusted(line, line, -line, -line)));
}

void Shape::paint(QImage &pixels, QPoint origin) const
{
    const QRegion visible = m_shown.intersected(QRect(origin, pixels.size()));
    if (visible.isEmpty() || pixels.format() != QImage::Format_RGB32)
        return;
    const bool invert = m_drawMode == DrawMode::Invert;
    const bool dotted = m_border == Border::Dot;
    // The exclusive-or with white, or the pen colour, on every pixel of the outline; a dotted
    // line takes the pixels where x + y is odd, as Qt's Dense4Pattern does from the origin.
    constexpr QRgb white = 0x00ffffff;
    const QRgb pen = foreColor().rgb() | 0xff000000u;
    // The rectangles of a QRegion don't overlap, so invert touches each pixel once; a second time
    // would bring the old colour back.
    for (const QRect &part : visible) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(pixels.scanLine(y - origin.y()));
            // Parity counts in container coordinates, so the dots stay put whatever the origin: at
            // left 4 and y 2 the sum is even, and the row starts at 5.
            const int first
                = dotted && ((part.left() + y) & 1) == 0 ? part.left() + 1 : part.left();
            const int step = dotted ? 2 : 1;
            for (int x = first; x <= part.right(); x += step) {
                QRgb &pixel = line[x - origin.x()];
                pixel = invert ? pixel ^ white : pen;
            }
        }
    }
}

void Shape::applyGeometry() { changed(); }

void Shape::applyVisibility() { changed(); }

void Shape::applyColors() { changed(); }

void Shape::changed()
{
    const QRegion before = m_shown;
    m_shown = outline();
    container().shapeChanged(before, m_shown);
}

} // namespace forms
