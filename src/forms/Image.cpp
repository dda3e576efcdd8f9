#include "forms/Image.h"

#include "forms/Container.h"
#include "forms/ImageWidget.h"

#include <QWidget>

namespace forms {

Image::Image(Container &container, const QString &name, const Geometry &geometry)
    : Control(container, name, geometry)
{
    m_view = new ImageWidget(*this, parentWidgetFor(container));
    attachWidget(m_view, false);
}

void Image::setPicture(const QImage &picture)
{
    m_picture = picture;
    if (!m_stretch && !picture.isNull()) {
        move(left(), top(), container().fromPixelsX(picture.width()),
            container().fromPixelsY(picture.height()));
    }
    coverChanged();
    m_view->update();
}

void Image::coverChanged()
{
    // A picture without transparency that fills the whole control hides what lies beneath: Qt
    // then need not paint that first, and moving the control repaints beneath it only what it
    // uncovers.
    const bool covers = !m_picture.isNull() && !m_picture.hasAlphaChannel()
        && (m_stretch || m_picture.size() == m_view->size());
    m_view->setAttribute(Qt::WA_OpaquePaintEvent, covers);
}

void Image::setPassesMouse(bool passes)
{
    m_view->setAttribute(Qt::WA_TransparentForMouseEvents, passes);
}

void Image::setStretch(bool stretch)
{
    m_stretch = stretch;
    coverChanged();
    m_view->update();
}

} // namespace forms
