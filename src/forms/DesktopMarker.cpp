/*
 * Shows a desktop region as four outline windows and a caption window. Callers count places in
 * device pixels from the desktop's top-left corner; desktopOrigin() gives the offset added on the
 * way to Qt's coordinates and taken off again when places are read back. The caption stands for
 * the marker as a whole: whether it is shown, whether it is exposed and its native window are
 * asked of the caption alone, since the outline is missing for an empty region.
 */
#include "forms/DesktopMarker.h"

#include "forms/MarkerCaption.h"
#include "forms/MarkerOutline.h"
#include "forms/TestingWidgets.h"
#include "platform/windowsystem/WindowSystem.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <cmath>

namespace forms {

const int DesktopMarker::outlineWidth = MarkerOutline::width;

namespace {

    // An output as the desktop picture counts it: Qt keeps a screen's corner and scales only its
    // size to logical pixels, so the size alone is scaled back.
    QRect devicePlace(const QScreen *screen)
    {
        // At a ratio of 2, a screen at (1920, 0) of 960 by 540 logical pixels becomes 1920 by
        // 1080, still at (1920, 0).
        const QRect logical = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        return QRect(logical.topLeft(),
            QSize(int(std::lround(logical.width() * ratio)),
                int(std::lround(logical.height() * ratio))));
    }

} // namespace

DesktopMarker::DesktopMarker()
    : m_outline { std::make_unique<MarkerOutline>(MarkerOutline::Side::Top),
        std::make_unique<MarkerOutline>(MarkerOutline::Side::Bottom),
        std::make_unique<MarkerOutline>(MarkerOutline::Side::Left),
        std::make_unique<MarkerOutline>(MarkerOutline::Side::Right) }
    , m_caption(std::make_unique<MarkerCaption>())
{
    connect(m_caption.get(), &MarkerCaption::pressed, this, &DesktopMarker::captionPressed);
}

DesktopMarker::~DesktopMarker() = default;

QPoint DesktopMarker::desktopOrigin()
{
    QRect desktop;
    // With screens starting at x = -1280 and x = 0 the origin's x is -1280, which outputs() turns
    // into 0 and 1280. Without screens it stays (0, 0).
    for (const QScreen *screen : QGuiApplication::screens())
        desktop = desktop.united(devicePlace(screen));
    return desktop.topLeft();
}

QList<QRect> DesktopMarker::outputs()
{
    const QPoint origin = desktopOrigin();
    QList<QRect> places;
    for (const QScreen *screen : QGuiApplication::screens())
        places.append(devicePlace(screen).translated(-origin));
    return places;
}

QSize DesktopMarker::captionSize(const QString &caption) { return MarkerCaption::sizeFor(caption); }

bool DesktopMarker::canShow() { return platform::windowsStandWherePut(); }

void DesktopMarker::show(const QRect &region, const QRect &captionBox, const QString &caption)
{
    if (!canShow())
        return;
    const QPoint origin = desktopOrigin();
    m_caption->setGeometry(captionBox.translated(origin));
    m_caption->setText(caption);
    // A region with nothing of it on the desktop has no outline to show.
    if (!region.isEmpty()) {
        for (const auto &side : m_outline) {
            side->placeAround(region.translated(origin));
            side->show();
        }
    }
    m_caption->show();
    // The caption over the outline, where they meet at the screen's edge.
    m_caption->raise();
}

void DesktopMarker::setCaption(const QString &caption) { m_caption->setText(caption); }

void DesktopMarker::hide()
{
    m_caption->hide();
    for (const auto &side : m_outline)
        side->hide();
}

QString DesktopMarker::caption() const { return m_caption->text(); }

bool DesktopMarker::isShown() const { return m_caption->isVisible(); }

bool DesktopMarker::isOnScreen() const
{
    const QWindow *window = m_caption->windowHandle();
    // Exposure is asked as well because a window can be visible to Qt before the window system
    // shows it.
    return window && window->isVisible() && window->isExposed();
}

QRect DesktopMarker::frameRectOnScreen() const
{
    QRect frame = m_caption->geometry();
    // A hidden side keeps the geometry of an earlier region, which would stretch the frame.
    for (const auto &side : m_outline) {
        if (side->isVisible())
            frame = frame.united(side->geometry());
    }
    return frame.translated(-desktopOrigin());
}

QRect DesktopMarker::clientRectOnScreen() const
{
    return m_caption->geometry().translated(-desktopOrigin());
}

std::uintptr_t DesktopMarker::nativeWindow() const
{
    // Asking winId() of the widget itself would create a native window; the handle is null until
    // there is one.
    return m_caption->windowHandle() ? std::uintptr_t(m_caption->windowHandle()->winId()) : 0;
}

QWidget *TestingWidgets::captionOf(const DesktopMarker &marker) { return marker.m_caption.get(); }

QWidget *TestingWidgets::outlineOf(const DesktopMarker &marker, int side)
{
    return marker.m_outline.at(side).get();
}

} // namespace forms
