#include "forms/OutputParts.h"

#include "forms/PictureBox.h"
#include "forms/ScreenPart.h"
#include "forms/SteadyRepaint.h"
#include "platform/screen/PictureRatio.h"
#include "platform/windowsystem/WindowSystem.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace forms {

OutputParts::OutputParts(Form &form, QWidget *window)
    : m_form(form)
    , m_window(window)
{
}

// The parts are child widgets of the form's window: they go before it, not with it and then
// once more.
OutputParts::~OutputParts() = default;

void OutputParts::setSpanning(QWidget *widget, const PictureBox *box)
{
    m_spanning = widget;
    m_spanningBox = box;
}

void OutputParts::place()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QRect desktop;
    // The desktop's pixels are device pixels of the output with the most of them per logical
    // pixel; the outputs' logical positions are counted in those.
    qreal ratio = 1;
    for (const QScreen *screen : screens) {
        desktop = desktop.united(screen->geometry());
        ratio = std::max(ratio, platform::picturePixelsPerPixel(screen));
    }
    if (!m_spanning || !platform::eachOutputNeedsAWindow() || (screens.size() < 2 && ratio == 1))
        return;
    QScreen *first = QGuiApplication::primaryScreen();
    for (QScreen *screen : screens) {
        if (screen->geometry().topLeft() == desktop.topLeft())
            first = screen;
    }
    // sway full-screens the form's own window on the output that has the focus, which need
    // not be the one asked for. Under X11 one part window therefore spans every output, the
    // form's own output included: it stands where it asks and above the form's window,
    // wherever that went.
    const bool partOnEveryOutput = platform::partWindowOnEveryOutput();
    m_window->winId();
    // Elsewhere the form's own window stands full screen on the first output only. Qt moves a
    // window to the output that holds the middle of its geometry, and the whole desktop's
    // middle may lie on another output: the window takes the first output's place and size.
    if (!partOnEveryOutput)
        m_window->setGeometry(first->geometry());
    m_window->windowHandle()->setScreen(first);
    // The spanning widget's point that shows the desktop's top-left corner.
    const QPoint corner = -m_spanning->mapTo(m_window, QPoint(0, 0));
    if (first->devicePixelRatio() != 1) {
        if (!m_cover)
            m_cover = std::make_unique<ScreenPart>(m_form, m_spanning, ScreenPart::Kind::Cover);
        m_cover->coverOn(first, corner);
    }
    if (partOnEveryOutput) {
        // One window over all outputs, not one on each: the X server hands an X11 client's
        // pointer over from window to window, and Xwayland lets go of every button held down
        // when the compositor moves the pointer onto another of its windows. A drag from one
        // output onto another would end where it crossed, on a compositor (sway) that moves
        // the pointer on during a drag. Nor does a window cast its shadow over its neighbour.
        if (m_parts.empty())
            m_parts.push_back(std::make_unique<ScreenPart>(m_form, m_spanning));
        m_parts.front()->spanAll(first, corner, ratio);
        // The part shows everything; the form's own window under it only holds the keyboard.
        // Shown, it would show black until it has drawn itself, which a loaded machine takes a
        // second or more for, and KWin and mutter show it the while where the part has not
        // come yet: it stays transparent, which both honour (sway shows it as it is, under the
        // part).
        m_window->setWindowOpacity(0.0);
        return;
    }
    std::size_t next = 0;
    for (QScreen *screen : screens) {
        if (screen == first)
            continue;
        if (next == m_parts.size())
            m_parts.push_back(std::make_unique<ScreenPart>(m_form, m_spanning));
        const QPointF offset = QPointF(screen->geometry().topLeft() - desktop.topLeft()) * ratio;
        m_parts[next++]->showOn(screen, corner + offset.toPoint());
    }
    // The parts repaint on a steady beat; the form's own window, full screen on the first
    // output, does the same, so that sway composes it into that output's screen copies.
    if (next > 0) {
        if (!m_ownRepaint)
            m_ownRepaint = std::make_unique<SteadyRepaint>(m_window);
        m_ownRepaint->start();
    }
}

void OutputParts::leavePointerToParts()
{
    // An X11 client under Xwayland has a part over every output, which the compositor draws
    // above the form's window. The X server, though, hands the pointer to the window on top of its
    // own stacking, and the window manager raises the form's window there when it gives it the
    // focus: the form's window would take the presses meant for the part over it, in its own
    // pixels, which on a scaled output are not the picture's. It lets the pointer through to
    // the part instead; the keyboard is not concerned.
    QWindow *window = m_window->windowHandle();
    if (!window || !platform::pointerFollowsServerStacking())
        return;
    window->setFlag(Qt::WindowTransparentForInput, anyShown());
}

void OutputParts::hide()
{
    if (!m_parts.empty() && platform::partWindowOnEveryOutput())
        m_window->setWindowOpacity(1.0);
    for (const std::unique_ptr<ScreenPart> &part : m_parts)
        part->hidePart();
    if (m_cover)
        m_cover->hidePart();
    if (m_ownRepaint)
        m_ownRepaint->stop();
}

bool OutputParts::anyShown() const
{
    return std::any_of(m_parts.begin(), m_parts.end(),
        [](const std::unique_ptr<ScreenPart> &part) { return part->isVisible(); });
}

bool OutputParts::isPart(const QWidget *active) const
{
    return active
        && std::any_of(m_parts.begin(), m_parts.end(),
            [active](const std::unique_ptr<ScreenPart> &part) { return part.get() == active; });
}

void OutputParts::drawSpanningPicture(QImage &target, QPoint origin) const
{
    if (!m_spanningBox)
        return;
    const QImage picture = m_spanningBox->image();
    if (picture.isNull())
        return;
    // The box's picture starts inside its border.
    const int border = m_spanningBox->borderPixels();
    QPainter painter(&target);
    painter.drawImage(QPoint(border, border) - origin, picture);
}

} // namespace forms
