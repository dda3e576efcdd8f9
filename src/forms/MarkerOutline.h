#pragma once

#include <QWidget>

namespace forms {

// The outline of DesktopMarker: a thin ring round a region of the live desktop, dark outside and
// light inside so that it shows on any picture, over every other window. Only the ring is part
// of the window (its shape), so the region and everything round it show through, and no press
// or key ever reaches it: every one goes to the window below, as if the ring were not there.
class MarkerOutline : public QWidget
{
    Q_OBJECT

public:
    // The ring's width in pixels.
    static constexpr int width = 2;

    MarkerOutline();

    // Puts the ring just outside `region`, in Qt's screen coordinates.
    void placeAround(const QRect &region);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace forms
