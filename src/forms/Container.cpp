/*
 * Converts between container units and pixels, and keeps the list of windowless shapes that it
 * repaints, paints and measures. The shapes are not owned: one must be removed before it is
 * destroyed.
 */
#include "forms/Container.h"

#include "forms/Screen.h"
#include "forms/Shape.h"

#include <QWidget>

#include <algorithm>

namespace forms {

double Container::toPixelsX(double value) const
{
    // At 15 twips to a pixel, 300 twips give 20 pixels; in any other scale mode the value passes
    // unchanged.
    return scaleMode() == ScaleMode::Twips ? value / Screen::twipsPerPixelX() : value;
}

double Container::toPixelsY(double value) const
{
    return scaleMode() == ScaleMode::Twips ? value / Screen::twipsPerPixelY() : value;
}

double Container::fromPixelsX(double pixels) const
{
    return scaleMode() == ScaleMode::Twips ? pixels * Screen::twipsPerPixelX() : pixels;
}

double Container::fromPixelsY(double pixels) const
{
    return scaleMode() == ScaleMode::Twips ? pixels * Screen::twipsPerPixelY() : pixels;
}

void Container::addShape(Shape *shape) { m_shapes.push_back(shape); }

void Container::removeShape(Shape *shape)
{
    m_shapes.erase(std::remove(m_shapes.begin(), m_shapes.end(), shape), m_shapes.end());
}

void Container::shapeChanged(const QRegion &before, const QRegion &after)
{
    // The old area is included so that a moved shape leaves no trace.
    if (QWidget *widget = contentWidget())
        widget->update(before.united(after));
}

void Container::paintShapes(QImage &pixels, QPoint origin) const
{
    // Shapes added later paint over earlier ones.
    for (const Shape *shape : m_shapes)
        shape->paint(pixels, origin);
}

QRegion Container::shapesIn(const QRect &area) const
{
    QRegion shown;
    for (const Shape *shape : m_shapes)
        shown += shape->shownRegion().intersected(area);
    return shown;
}

} // namespace forms
