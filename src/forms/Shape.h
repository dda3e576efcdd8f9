#pragma once

#include "forms/Control.h"

#include <QRegion>

class QImage;

namespace forms {

// A rectangle shape: a windowless control drawn by its container over the container's picture.
// In invert mode every pixel of its outline shows the inverse of the pixel beneath, so the frame
// is visible on any picture, and it never enters the container's persistent image: moving it
// repaints only the strips of the old and the new outline.
class Shape : public Control
{
    Q_OBJECT

public:
    enum class Border { Solid = 1, Dot = 3 };
    enum class DrawMode { CopyPen, Invert };

    Shape(Container &container, const QString &name, const Geometry &geometry);
    ~Shape() override;

    Border borderStyle() const { return m_border; }
    void setBorderStyle(Border border);
    void setBorderWidth(int width);
    void setDrawMode(DrawMode mode);

    // The pixels of the outline in the container's client coordinates.
    QRegion outline() const;
    // The outline as it is on the screen now.
    const QRegion &shownRegion() const { return m_shown; }
    // Paints the outline into pixels composed off the screen, which hold the container's client
    // area from `origin` on in QImage::Format_RGB32.
    void paint(QImage &pixels, QPoint origin) const;

protected:
    void applyGeometry() override;
    void applyVisibility() override;
    void applyColors() override;

private:
    void changed();

    Border m_border = Border::Solid;
    int m_borderWidth = 1;
    DrawMode m_drawMode = DrawMode::CopyPen;
    QRegion m_shown;
};

} // namespace forms
