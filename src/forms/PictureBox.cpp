#include "forms/PictureBox.h"

#include "forms/Colors.h"
#include "forms/PictureBoxClient.h"
#include "forms/PictureBoxFrame.h"
#include "platform/screen/PixelCopy.h"

#include <QMetaMethod>

#include <algorithm>
#include <utility>

namespace forms {

PictureBox::PictureBox(
    Container &container, const QString &name, const Geometry &geometry, const Style &style)
    : Control(container, name, geometry)
    , m_style(style)
{
    m_frame = new PictureBoxFrame(*this, parentWidgetFor(container));
    m_client = new PictureBoxClient(*this, m_frame);
    m_surface = std::make_unique<platform::ImageSurface>(
        platform::ImageSurface::ImageAccess([this] { return &persistentImage(); }),
        [this](const QRect &area) { imageWritten(area); });
    setBackColor(systemColor(SystemColor::ButtonFace));
    attachWidget(m_frame, style.takesFocus);
    // Tab reaches the box, and a press focuses it through the layer (see the client's press
    // handler), so that the focus handlers run before the press handler; Qt's own focus on a
    // press is left out.
    if (style.takesFocus)
        m_frame->setFocusPolicy(Qt::TabFocus);
}

PictureBox::~PictureBox() = default;

QWidget *PictureBox::contentWidget() const { return m_client; }

int PictureBox::borderPixels() const
{
    if (m_style.border == ControlBorder::None)
        return 0;
    return m_style.appearance == Appearance::ThreeD ? 2 : 1;
}

double PictureBox::scaleWidth() const { return fromPixelsX(m_client->width()); }

double PictureBox::scaleHeight() const { return fromPixelsY(m_client->height()); }

void PictureBox::setPicture(const QImage &picture)
{
    m_picture = picture;
    m_client->update();
}

platform::Surface *PictureBox::hDC() { return m_surface.get(); }

void PictureBox::cls()
{
    const QSize size = m_pendingSize.isValid() ? m_pendingSize : m_image.size();
    if (size.isEmpty())
        return;
    if (m_pendingSize.isValid() || !m_image.isDetached()) {
        QImage next(size, QImage::Format_RGB32);
        // Too large to allocate: the box keeps the image it had, cleared.
        if (!next.isNull())
            m_image = std::move(next);
        m_pendingSize = QSize();
    }
    m_image.fill(backColor());
    m_client->update();
}

QImage PictureBox::releaseImage(const QRect &area)
{
    QImage &own = persistentImage();
    // Only a part wholly inside the image is given away; otherwise the box keeps its image.
    if (area.isEmpty() || !own.rect().contains(area))
        return QImage();
    const QRect part = area;
    // Taken before the image moves to the holder below; the box's image is its pixels' only
    // holder here, so this makes no copy.
    uchar *first = own.scanLine(part.top()) + static_cast<qsizetype>(part.left()) * 4;
    const qsizetype rowBytes = own.bytesPerLine();
    const QImage::Format format = own.format();
    auto *holder = new QImage(std::move(own));
    own = QImage();
    m_pendingSize = holder->size();
    return QImage(
        first, part.width(), part.height(), rowBytes, format,
        [](void *info) { delete static_cast<QImage *>(info); }, holder);
}

void PictureBox::setImage(QImage image)
{
    m_image = std::move(image);
    m_pendingSize = QSize();
    m_client->update();
}

bool PictureBox::canHoldImage(std::int64_t width, std::int64_t height)
{
    // 2^28 pixels is a gigabyte of image, some thirty 4K screens; a side of 2^20 pixels keeps
    // every size well inside the 32-bit twips and widget ranges.
    constexpr std::int64_t mostPixels = std::int64_t(1) << 28;
    constexpr std::int64_t longestSide = std::int64_t(1) << 20;
    return width > 0 && height > 0 && width <= longestSide && height <= longestSide
        && width * height <= mostPixels;
}

bool PictureBox::handlesDoubleClick() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&PictureBox::doubleClicked));
}

void PictureBox::applyGeometry()
{
    Control::applyGeometry();
    const QRect outer = pixelRect();
    const int border = borderPixels();
    m_client->setGeometry(border, border, std::max(0, outer.width() - 2 * border),
        std::max(0, outer.height() - 2 * border));
    resizeImage();
}

void PictureBox::applyColors()
{
    // A resize still pending fills its new parts with the colour the box had when it was resized.
    persistentImage();
    QPalette palette = m_frame->palette();
    palette.setColor(QPalette::Window, backColor());
    palette.setColor(QPalette::WindowText, foreColor());
    m_frame->setPalette(palette);
    m_client->update();
}

void PictureBox::resizeImage()
{
    if (!m_style.autoRedraw)
        return;
    // The persistent image covers the whole box, border included, so that a copy the size of the
    // box keeps every pixel, also those under the right and bottom border lines.
    const QRect outer = pixelRect();
    const QSize wanted(std::max(1, outer.width()), std::max(1, outer.height()));
    m_pendingSize = m_image.size() == wanted ? QSize() : wanted;
}

QImage &PictureBox::persistentImage() const
{
    if (!m_pendingSize.isValid())
        return m_image;
    const QSize wanted = std::exchange(m_pendingSize, QSize());
    QImage next(wanted, QImage::Format_RGB32);
    if (next.isNull())
        return m_image; // Too large to allocate: the box keeps the image it had.
    next.fill(backColor());
    if (!m_image.isNull()) {
        const QRect kept = m_image.rect().intersected(next.rect());
        platform::copyPixels(m_image, kept, next, QPoint(0, 0));
    }
    m_image = std::move(next);
    return m_image;
}

void PictureBox::imageWritten(const QRect &area) { m_client->update(area); }

} // namespace forms
