#include "platform/windowsystem/ExposureLedger.h"

namespace platform {

void ExposureLedger::mapped() { m_wholePutPending = true; }

void ExposureLedger::unmapped()
{
    m_wholePutPending = false;
    m_hasMarker = false;
}

void ExposureLedger::wholePutFollows(std::uint32_t marker)
{
    m_wholePutPending = false;
    m_hasMarker = true;
    m_marker = marker;
}

bool ExposureLedger::exposeNeeded(std::uint32_t sequence) const
{
    // A put still to come is sent after this Expose has been read, so the server handles it
    // after the loss that the Expose reports.
    if (m_wholePutPending)
        return false;
    if (!m_hasMarker)
        return true;
    // Sequence numbers wrap around; the difference tells which came first.
    const auto sinceMarker = static_cast<std::int32_t>(sequence - m_marker);
    return sinceMarker >= 0;
}

} // namespace platform
