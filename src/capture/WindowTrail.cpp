#include "capture/WindowTrail.h"

namespace {

// Two frames of a moving animation may lie a few pixels apart without overlapping.
constexpr int reach = 4;

} // namespace

WindowTrail::WindowTrail(const QRect &start, const QRect &desktop)
    : m_start(start)
    , m_desktop(desktop)
    , m_trail(start)
{
}

bool WindowTrail::drawnBeyondStart(const QList<QRect> &drawn)
{
    QList<QRect> pending;
    for (const QRect &place : drawn) {
        if (!place.isEmpty() && !m_start.contains(place) && !place.contains(m_desktop))
            pending.append(place);
    }
    // Places drawn in one look may reach the trail only through each other, in any order.
    bool beyond = false;
    bool joined = true;
    while (joined) {
        joined = false;
        for (qsizetype i = 0; i < pending.size();) {
            if (m_trail.intersects(pending[i].adjusted(-reach, -reach, reach, reach))) {
                m_trail += pending[i];
                pending.removeAt(i);
                joined = true;
                beyond = true;
            } else {
                ++i;
            }
        }
    }
    return beyond;
}
