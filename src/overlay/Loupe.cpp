#include "overlay/Loupe.h"

#include "overlay/LoupePicture.h"
#include "overlay/LoupePlacement.h"
#include "overlay/frmFullScr.h"
#include "platform/clipboard/Clipboard.h"

#include <algorithm>
#include <cstdint>

namespace overlay {

namespace {

    constexpr int half = LoupePicture::side / 2;

    // The part of the square around `point` that lies on a desktop of `desktop` pixels, in the
    // square's own coordinates. Counted in 64 bits: a corner moved far off the screen may lie
    // at the very end of the 32-bit range.
    QRect knownPart(QPoint point, QSize desktop)
    {
        const std::int64_t left = std::max<std::int64_t>(std::int64_t(point.x()) - half, 0);
        const std::int64_t top = std::max<std::int64_t>(std::int64_t(point.y()) - half, 0);
        const std::int64_t right
            = std::min<std::int64_t>(std::int64_t(point.x()) + half, desktop.width() - 1);
        const std::int64_t bottom
            = std::min<std::int64_t>(std::int64_t(point.y()) + half, desktop.height() - 1);
        if (left > right || top > bottom)
            return QRect();
        return QRect(int(left - (std::int64_t(point.x()) - half)),
            int(top - (std::int64_t(point.y()) - half)), int(right - left + 1),
            int(bottom - top + 1));
    }

} // namespace

Loupe::Loupe(frmFullScr &overlay)
    : m_overlay(overlay)
    , m_view(overlay.pic, QStringLiteral("imgLoupe"), { 0, 0, 0, 0 })
{
    // The loupe only shows; the pointer works on the picture and the handles beneath it.
    m_view.setPassesMouse(true);
    m_view.setVisible(false);
}

bool Loupe::isShown() const { return m_on && m_point; }

void Loupe::toggle(QPoint point)
{
    m_on = !m_on;
    if (m_on)
        follow(point);
    else
        m_view.setVisible(false);
}

void Loupe::follow(QPoint point)
{
    m_point = point;
    if (m_on)
        show();
}

void Loupe::restart(const QList<QRect> &outputs)
{
    m_outputs = outputs;
    m_point.reset();
    m_colour.clear();
    m_view.setVisible(false);
}

void Loupe::copyColour() const
{
    if (!m_colour.isEmpty())
        platform::Clipboard::setText(m_colour);
}

void Loupe::show()
{
    const QPoint point = *m_point;
    // The frozen picture is read through the picture box's own drawing surface, whatever holds
    // its pixels.
    const QSize desktop(int(m_overlay.pic.scaleWidth()), int(m_overlay.pic.scaleHeight()));
    QImage patch(LoupePicture::side, LoupePicture::side, QImage::Format_RGB32);
    QRect known = knownPart(point, desktop);
    platform::Surface *picture = m_overlay.pic.hDC();
    if (!known.isEmpty()) {
        const QRect area = known.translated(point - QPoint(half, half));
        if (!picture->bounds().contains(area) || !picture->readInto(area, patch, known.topLeft()))
            known = QRect();
    }
    const bool coloured = known.contains(half, half);
    m_colour = coloured ? LoupePicture::colourText(patch.pixel(half, half)) : QString();
    QStringList lines { LoupePicture::positionText(point) };
    if (coloured)
        lines << m_colour;
    const QImage shown = LoupePicture::draw(patch, known, lines);
    const QPoint at = LoupePlacement::of(point, shown.size(), m_outputs);
    m_view.setPicture(shown);
    m_view.move(at.x(), at.y());
    m_view.setVisible(true);
}

} // namespace overlay
