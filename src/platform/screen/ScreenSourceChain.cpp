/*
 * Tries a list of sources in order until one succeeds. Both geometry() and read() first reset the
 * failure text and the recorded source, then either record the source that succeeded or gather the
 * reasons of those that did not. outputs() and canBeWatched() ask the recorded source, so their
 * answers follow the latest of those calls.
 */
#include "platform/screen/ScreenSourceChain.h"

#include <utility>

namespace platform {

ScreenSourceChain::ScreenSourceChain(
    std::vector<std::unique_ptr<ScreenSource>> sources, QString unavailable)
    : m_sources(std::move(sources))
    , m_unavailable(std::move(unavailable))
{
}

void ScreenSourceChain::addFailure(const ScreenSource &source)
{
    const QString reason = source.failure();
    // A substring test, so a reason already held, alone or within a longer one, is not repeated.
    if (reason.isEmpty() || m_failure.contains(reason))
        return;
    if (!m_failure.isEmpty())
        m_failure += QStringLiteral("\r\n");
    m_failure += reason;
}

QRect ScreenSourceChain::geometry()
{
    m_failure = m_sources.empty() ? m_unavailable : QString();
    m_answered = nullptr;
    for (const std::unique_ptr<ScreenSource> &source : m_sources) {
        const QRect desktop = source->geometry();
        if (!desktop.isEmpty()) {
            m_failure.clear();
            m_answered = source.get();
            return desktop;
        }
        addFailure(*source);
    }
    return {};
}

bool ScreenSourceChain::read(const QRect &area, QImage &target, QPoint at)
{
    m_failure = m_sources.empty() ? m_unavailable : QString();
    m_refused = false;
    m_answered = nullptr;
    for (const std::unique_ptr<ScreenSource> &source : m_sources) {
        const QRect desktop = source->geometry();
        // A source whose desktop does not hold the whole area is not asked to read it.
        if (desktop.contains(area) && source->read(area, target, at)) {
            m_failure.clear();
            m_answered = source.get();
            return true;
        }
        // What the sources before it could not do is no news to a user who said no.
        if (source->refused()) {
            m_failure = source->failure();
            m_refused = true;
            return false;
        }
        addFailure(*source);
    }
    return false;
}

QList<CapturedOutput> ScreenSourceChain::outputs() const
{
    return m_answered ? m_answered->outputs() : QList<CapturedOutput>();
}

// With no source recorded the answer is true, as before the first geometry() or read().
bool ScreenSourceChain::canBeWatched() const { return !m_answered || m_answered->canBeWatched(); }

} // namespace platform
