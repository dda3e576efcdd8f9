#pragma once

#include "forms/Container.h"
#include "forms/Control.h"
#include "platform/screen/ImageSurface.h"

#include <QImage>

#include <cstdint>
#include <memory>

namespace forms {

class PictureBoxClient;
class PictureBoxFrame;

// A picture box: a control that shows a picture, can hold other controls in its own unit and,
// with a persistent image, keeps what is copied onto its drawing surface. Its border lies outside
// its client area: child controls, mouse positions and the drawing surface all start inside it.
class PictureBox : public Control, public Container
{
    Q_OBJECT

public:
    struct Style
    {
        ControlBorder border = ControlBorder::FixedSingle;
        Appearance appearance = Appearance::ThreeD;
        ScaleMode scaleMode = ScaleMode::Twips;
        // Keep a persistent image that copies land in and that survives hiding and showing.
        bool autoRedraw = false;
        bool takesFocus = true;
    };

    PictureBox(
        Container &container, const QString &name, const Geometry &geometry, const Style &style);
    ~PictureBox() override;

    // Container.
    Form &form() override { return Control::form(); }
    ScaleMode scaleMode() const override { return m_style.scaleMode; }

    const Style &style() const { return m_style; }
    // The width of the border line in pixels: 0, 1 for a flat line, 2 for a sunken bevel.
    int borderPixels() const;
    // The client area in the box's own unit.
    double scaleWidth() const;
    double scaleHeight() const;

    QImage picture() const { return m_picture; }
    void setPicture(const QImage &picture);
    // The persistent image as a picture: what has been copied or drawn onto the box.
    QImage image() const { return persistentImage(); }
    // Makes the persistent image at the box's size now, if a resize or a release left it to be
    // made when next used.
    void makeImage() { persistentImage(); }
    // The drawing surface that writes into the persistent image.
    platform::Surface *hDC();
    // Clears the persistent image to the background colour. No old pixel is copied on the way:
    // an image that has to be remade for a new size, or whose pixels a picture still shares,
    // is replaced by a new one, and the picture keeps the old pixels.
    void cls();
    // Gives the part `area` of the persistent image away as an image of its own, without copying
    // a pixel: the returned image shares the persistent image's memory and keeps it until the
    // last copy of it goes. The box itself no longer holds an image; it makes a new one, at its
    // size, when it is next drawn on or shown. An area not wholly inside the image gives a null
    // image, and the box keeps its own.
    QImage releaseImage(const QRect &area);
    // Makes `image` the persistent image, as copying it onto the cleared box would, but without
    // the copy. It must have the size the persistent image has after the box's last resize.
    void setImage(QImage image);

    // Whether a persistent image of this many pixels may be made. Larger pictures are refused
    // before anything changes, rather than left half-made by an allocation that fails or that
    // takes the machine's whole memory.
    static bool canHoldImage(std::int64_t width, std::int64_t height);

    // Whether the form handles the box's double-click: something is connected to
    // doubleClicked(). Only then is the second press of a quick pair a double-click instead of a
    // press.
    bool handlesDoubleClick() const;

signals:
    void doubleClicked();
    void mouseDown(int button, int shift, float x, float y);
    void mouseMove(int button, int shift, float x, float y);
    void mouseUp(int button, int shift, float x, float y);

protected:
    QWidget *contentWidget() const override;
    void applyGeometry() override;
    void applyColors() override;

private:
    friend class PictureBoxClient;

    void resizeImage();
    // The persistent image at the box's current size, remade first if the box was resized.
    QImage &persistentImage() const;
    void imageWritten(const QRect &area);

    Style m_style;
    PictureBoxFrame *m_frame = nullptr;
    PictureBoxClient *m_client = nullptr;
    QImage m_picture;
    // Remade lazily: a resize only records the size it needs (m_pendingSize), and the image
    // follows when it is next used, so that a width and a height set one after the other make
    // one new image, and a clearing that comes next copies nothing.
    mutable QImage m_image;
    mutable QSize m_pendingSize;
    std::unique_ptr<platform::ImageSurface> m_surface;
};

} // namespace forms
