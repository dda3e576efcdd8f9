#pragma once

#include <QWidget>

namespace forms {

// One side of DesktopMarker's outline: a thin ring round a region of the live desktop, dark
// outside and light inside so that it shows on any picture, made of four such windows over every
// other window, one for each side. Nothing of the ring lies over the region, so the region
// shows through as it is on any window system, also where a window's shape is not honoured (an
// X11 client under a Wayland compositor). No press or key ever reaches a side: every one goes
// to the window below, as if the ring were not there.
class MarkerOutline : public QWidget
{
    Q_OBJECT

public:
    // The ring's width in pixels.
    static constexpr int width = 2;

    enum class Side { Top, Bottom, Left, Right };

    explicit MarkerOutline(Side side);

    // Puts this side of the ring just outside `region`, in Qt's screen coordinates.
    void placeAround(const QRect &region);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Side m_side;
    // The ring's outer rectangle, in this window's coordinates.
    QRect m_ring;
};

} // namespace forms
