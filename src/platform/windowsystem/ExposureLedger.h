#pragma once

#include <cstdint>

namespace platform {

// Decides which of an X window's Expose events still ask for pixels that the program has not
// put on the window since the loss. Qt puts the whole window from its backing store when the
// window is mapped, and then again for the Expose that the server sends for that same mapping,
// although the first put already came after the loss: on a large screen the second put costs
// as much as the first. An Expose is generated when the server has lost a part of the window;
// its sequence number is that of the last of our requests the server had handled by then. So an
// Expose generated before a whole-window put was handled asks for nothing that put did not give.
class ExposureLedger
{
public:
    // The window was mapped: Qt will paint and put the whole window when it handles the mapping,
    // which comes after every event seen so far.
    void mapped();
    // The window was unmapped: what it showed is gone, and nothing is known until the next map.
    void unmapped();
    // Whether the whole-window put of a mapping is still to come.
    bool wholePutPending() const { return m_wholePutPending; }
    // Qt is about to paint and put the whole window; `marker` is the sequence number of a
    // request sent just before that put, so the put is handled after it.
    void wholePutFollows(std::uint32_t marker);
    // Whether an Expose generated after the server had handled our request `sequence` asks for
    // pixels that no whole-window put has given since.
    bool exposeNeeded(std::uint32_t sequence) const;

private:
    bool m_wholePutPending = false;
    bool m_hasMarker = false;
    std::uint32_t m_marker = 0;
};

} // namespace platform
