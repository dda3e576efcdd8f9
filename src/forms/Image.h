#pragma once

#include "forms/Control.h"

#include <QImage>

namespace forms {

class ImageWidget;

// An image area: it only shows a picture. With Stretch off, giving it a picture makes it the
// picture's own size; with Stretch on, the picture is scaled to whatever size it has.
class Image : public Control
{
    Q_OBJECT

public:
    Image(Container &container, const QString &name, const Geometry &geometry);

    QImage picture() const { return m_picture; }
    void setPicture(const QImage &picture);
    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch);
    // Lets every press, motion and release through to what lies beneath, as labels do: for an
    // image that only shows something over the control the user works on.
    void setPassesMouse(bool passes);

signals:
    void doubleClicked();

private:
    friend class ImageWidget;

    void coverChanged();

    ImageWidget *m_view = nullptr;
    QImage m_picture;
    bool m_stretch = false;
};

} // namespace forms
