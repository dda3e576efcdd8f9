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
    m_view->update();
}

void Image::setPassesMouse(bool passes)
{
    m_view->setAttribute(Qt::WA_TransparentForMouseEvents, passes);
}

void Image::setStretch(bool stretch)
{
    m_stretch = stretch;
    m_view->update();
}

} // namespace forms
