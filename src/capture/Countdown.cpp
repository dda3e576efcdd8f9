#include "capture/Countdown.h"

#include "capture/ClearDesktopWait.h"
#include "capture/CountdownPlacement.h"
#include "forms/Application.h"
#include "forms/DesktopMarker.h"
#include "platform/windowsystem/WindowSystem.h"

#include <QElapsedTimer>

using forms::Application;
using forms::DesktopMarker;

namespace {

constexpr int secondMs = 1000;
// The longest wait for the marker to leave the screen.
constexpr int mostWaitMs = 2000;

} // namespace

Countdown::Countdown()
    : m_marker(std::make_unique<DesktopMarker>())
{
    QObject::connect(m_marker.get(), &DesktopMarker::captionPressed, m_marker.get(),
        [this] { m_cancelled = true; });
}

Countdown::~Countdown() = default;

bool Countdown::run(const QRect &region, int seconds)
{
    m_cancelled = false;
    show(region, seconds);
    QElapsedTimer clock;
    clock.start();
    for (int left = seconds; left > 0 && !m_cancelled; --left) {
        m_marker->setCaption(QString::number(left));
        // Every second ends counted from the start, so that the time taken by the steps in
        // between does not add up.
        const qint64 due = qint64(seconds - left + 1) * secondMs;
        Application::doEventsUntil(
            [this] { return m_cancelled; }, static_cast<int>(due - clock.elapsed()));
    }
    if (m_cancelled) {
        m_marker->hide();
        return false;
    }
    waitUntilGone();
    return true;
}

void Countdown::show(const QRect &region, int seconds)
{
    const QList<QRect> outputs = DesktopMarker::outputs();
    QRect desktop;
    for (const QRect &output : outputs)
        desktop = desktop.united(output);
    // Only the part of the region that lies on the desktop is outlined: there is nothing to see
    // beyond it, and the window system's coordinates end not far beyond the screen.
    const QRect shown = desktop.isEmpty() ? region : region.intersected(desktop);
    const QRect besides = shown.isEmpty() ? QRect(desktop.topLeft(), QSize(1, 1)) : shown;
    // The box fits the first number, which has the most digits.
    const QString first = QString::number(seconds);
    const QRect box = CountdownPlacement::captionBox(
        besides, DesktopMarker::captionSize(first), DesktopMarker::outlineWidth, outputs);
    m_marker->show(shown, box, first);
}

void Countdown::waitUntilGone()
{
    // Where the marker could not be shown there is nothing to wait for.
    if (!m_marker->isShown())
        return;
    // What the screen shows round the marker is read before it goes, so that the wait can tell
    // when the screen no longer shows it, also where a compositor fades it out. Nobody waits
    // for the picture here as one does after Start, so the wait may be longer than there:
    // picom fades it out over a few hundred milliseconds, longer on a busy machine.
    ClearDesktopWait clear(
        ClearDesktopWait::Leaving { m_marker->isOnScreen(), m_marker->frameRectOnScreen(),
            m_marker->clientRectOnScreen(), m_marker->nativeWindow(), mostWaitMs });
    m_marker->hide();
    // The hiding goes out to the window system before the first look.
    Application::doEvents();
    clear.wait();
    // Where the window system cannot be watched, the compositor is given the time to repaint
    // without it.
    const int delay = platform::repaintAfterHidingMs();
    if (delay > 0)
        Application::doEventsUntil([] { return false; }, delay);
}
