#include "capture/ClearDesktopWait.h"

#include "forms/Application.h"
#include "forms/Form.h"
#include "platform/screen/Desktop.h"
#include "platform/windowsystem/WindowWatch.h"

namespace {

// Around the frame, the room a compositor's shadow may take.
constexpr int shadowMargin = 48;
// How often the screen is read while waiting.
constexpr int lookEveryMs = 2;
// How long the area must stay unchanged at least: a few milliseconds where the X server draws
// the screen itself at once, a frame and a little where a compositor repaints it, and three
// frames where the window manager keeps the minimised window mapped and composites it away
// itself (mutter), whose frames come irregularly on a busy machine.
constexpr int settleDirectMs = 3;
constexpr int settleCompositedMs = 20;
constexpr int settleKeptMappedMs = 50;

QRect desktopRect()
{
    platform::RECT desktop;
    platform::GetWindowRect(platform::GetDesktopWindow(), &desktop);
    return QRect(0, 0, desktop.right, desktop.bottom);
}

} // namespace

ClearDesktopWait::ClearDesktopWait(const forms::Form &window)
    : ClearDesktopWait(Leaving { window.isOnScreen(), window.frameRectOnScreen(),
        window.clientRectOnScreen(), window.nativeWindow() })
{
}

ClearDesktopWait::ClearDesktopWait(const Leaving &window)
{
    m_clock.start();
    // A window that is not on the screen (the start-up run's, before it is first shown), or a
    // screen that is a test's picture, leaves nothing to wait for.
    if (!window.onScreen || !platform::screenIsLive())
        return;
    // A desktop of no size is one that no source can tell anything about.
    const QRect desktop = desktopRect();
    const QRect area
        = window.frame.adjusted(-shadowMargin, -shadowMargin, shadowMargin, shadowMargin)
              .intersected(desktop);
    if (desktop.isEmpty()) {
        m_unreadable = true;
        return;
    }
    // A screen that is read through a request to the desktop (its portal) is read once, for
    // the picture: each read would ask the desktop anew and leave a file of the whole desktop.
    // The grab then relies on the wait for the compositor's next frame after hiding.
    if (!platform::screenCanBeWatched())
        return;
    QImage withWindow;
    if (!area.isEmpty() && !platform::readScreen(area, withWindow)) {
        m_unreadable = true;
        return;
    }
    if (area.isEmpty())
        return;
    m_area = area;
    m_watch = std::make_unique<platform::WindowWatch>(window.window);
    DesktopClearance::Settings settings;
    settings.compositing = m_watch->compositing();
    settings.settleMs = settings.compositing ? settleCompositedMs : settleDirectMs;
    settings.settleKeptMappedMs = settleKeptMappedMs;
    settings.mostWaitMs = window.mostWaitMs;
    const QRect client = window.client.translated(-area.topLeft());
    m_clearance = std::make_unique<DesktopClearance>(std::move(withWindow), client, settings);
    m_trail = std::make_unique<WindowTrail>(area, desktop);
}

ClearDesktopWait::~ClearDesktopWait() = default;

bool ClearDesktopWait::frameStillShown() const { return m_watch && m_watch->frameMapped(); }

bool ClearDesktopWait::look(DesktopClearance::Verdict &verdict)
{
    const DesktopClearance::Mapping mapped { m_watch->frameMapped(), m_watch->windowMapped() };
    if (!platform::readScreen(m_area, m_now)) {
        verdict = DesktopClearance::Verdict::GaveUp;
        return true;
    }
    const bool drawnBeyond = m_trail->drawnBeyondStart(m_watch->drawnSinceAsked());
    verdict = m_clearance->look(m_now, m_clock.elapsed(), mapped, drawnBeyond);
    return verdict != DesktopClearance::Verdict::Wait;
}

DesktopClearance::Verdict ClearDesktopWait::wait()
{
    if (!m_clearance)
        return DesktopClearance::Verdict::Clear;
    DesktopClearance::Verdict verdict = DesktopClearance::Verdict::Wait;
    while (!look(verdict))
        forms::Application::doEventsUntil([] { return false; }, lookEveryMs);
    // Nothing more is watched: the overlay's own drawing would only pile up reports.
    m_watch.reset();
    return verdict;
}
