#pragma once

#include <QList>
#include <QRect>
#include <QRegion>

// The part of the screen that a window leaving it may still be drawn on: at first the area it
// covered with its frame and shadow, and then every place drawn on that touches that part, so
// that an animation carrying the window away (shrinking it towards a task bar, say) is followed
// wherever it goes, frame by frame, while changes elsewhere on the screen (a blinking cursor, a
// clock, a video) are not taken for it. A repaint of the whole desktop at once, which a
// compositor makes as its animations begin and end, says nothing of where anything changed: it
// is not followed.
class WindowTrail
{
public:
    WindowTrail(const QRect &start, const QRect &desktop);

    // Takes the places drawn on since the last look; true if any of them touches the trail
    // outside the starting area, where the screen is not read (inside it, what the screen shows
    // is compared pixel by pixel, which tells a real change from a repaint of the same pixels).
    bool drawnBeyondStart(const QList<QRect> &drawn);

    QRegion region() const { return m_trail; }

private:
    QRect m_start;
    QRect m_desktop;
    QRegion m_trail;
};
