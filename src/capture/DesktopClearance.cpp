#include "capture/DesktopClearance.h"

#include <algorithm>
#include <utility>

DesktopClearance::DesktopClearance(QImage withWindow, const QRect &client, const Settings &settings)
    : m_withWindow(std::move(withWindow))
    , m_client(client.intersected(m_withWindow.rect()))
    , m_settings(settings)
{
}

bool DesktopClearance::stillShowsTheWindow(const QImage &now) const
{
    if (now.size() != m_withWindow.size() || now.format() != m_withWindow.format()
        || m_client.isEmpty())
        return now == m_withWindow;
    // Pixels that happen to equal the desktop beneath are few; most of the client area
    // unchanged is the window itself.
    std::int64_t unchanged = 0;
    for (int y = m_client.top(); y <= m_client.bottom(); ++y) {
        const auto *was = reinterpret_cast<const QRgb *>(m_withWindow.constScanLine(y));
        const auto *is = reinterpret_cast<const QRgb *>(now.constScanLine(y));
        for (int x = m_client.left(); x <= m_client.right(); ++x)
            unchanged += was[x] == is[x] ? 1 : 0;
    }
    return 2 * unchanged > std::int64_t(m_client.width()) * m_client.height();
}

std::int64_t DesktopClearance::settleMs() const
{
    const int least = m_keptMapped ? m_settings.settleKeptMappedMs : m_settings.settleMs;
    return std::max<std::int64_t>(least, 2 * m_longestPause);
}

DesktopClearance::Verdict DesktopClearance::look(
    const QImage &now, std::int64_t elapsedMs, Mapping mapping, bool drawnBeyond)
{
    if (elapsedMs >= m_settings.mostWaitMs)
        return Verdict::GaveUp;
    m_keptMapped = m_settings.compositing && mapping.window;
    const bool frameShown
        = m_settings.compositing ? mapping.frame && !mapping.window : mapping.frame;
    if (frameShown) {
        // Without a compositor a mapped frame is on the screen, whatever its pixels show; a
        // frame kept mapped around a window that has gone is the window manager's animation.
        // The next change starts afresh once it is gone.
        m_last = QImage();
        return Verdict::Wait;
    }
    // The window is still there, however steady: a compositor has not repainted yet, or what
    // lay beneath the window has not yet drawn itself over the window's pixels.
    if (stillShowsTheWindow(now)) {
        m_last = now;
        m_lastChange = elapsedMs;
        return Verdict::Wait;
    }
    if (m_last.isNull() || now != m_last || drawnBeyond) {
        if (m_seenChange)
            m_longestPause = std::max(m_longestPause, elapsedMs - m_lastChange);
        m_seenChange = true;
        m_last = now;
        m_lastChange = elapsedMs;
        return Verdict::Wait;
    }
    return elapsedMs - m_lastChange >= settleMs() ? Verdict::Clear : Verdict::Wait;
}
