#pragma once

#include "forms/PropertyValues.h"

#include <QPoint>
#include <QRegion>

#include <vector>

class QImage;
class QWidget;

namespace forms {

class Form;
class Shape;

// Something that holds controls: a form or a picture box. It gives its children their unit and
// the widget they live in, and paints the windowless shapes placed on it.
class Container
{
public:
    virtual ~Container() = default;

    virtual Form &form() = 0;
    virtual ScaleMode scaleMode() const = 0;

    // Container units to pixels and back.
    double toPixelsX(double value) const;
    double toPixelsY(double value) const;
    double fromPixelsX(double pixels) const;
    double fromPixelsY(double pixels) const;

    // Windowless shapes drawn by this container over its own picture.
    void addShape(Shape *shape);
    void removeShape(Shape *shape);
    // A shape changed: repaint only what it covered before and covers now.
    void shapeChanged(const QRegion &before, const QRegion &after);
    // Paints the shapes into pixels composed off the screen: `pixels` holds the client area's
    // pixels from `origin` on, in QImage::Format_RGB32.
    void paintShapes(QImage &pixels, QPoint origin) const;
    // The pixels inside `area` that some shape shows.
    QRegion shapesIn(const QRect &area) const;

protected:
    // The widget whose top-left corner is the container's client origin.
    virtual QWidget *contentWidget() const = 0;

private:
    friend class Control;
    friend struct TestingWidgets;

    std::vector<Shape *> m_shapes;
};

} // namespace forms
