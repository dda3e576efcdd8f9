#pragma once

#include "forms/Image.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

class frmFullScr;

namespace overlay {

// The loupe: an enlarged view of the frozen picture around the point being marked, with the
// point's position and colour under it. It stands beside the point, wholly on the point's
// output, and is drawn over the picture only: it never enters the picture, so the frame, the
// readout and what ENTER takes are the same with it as without it. Off until the user asks for
// it, it stays on or off from one capture to the next.
class Loupe
{
public:
    explicit Loupe(frmFullScr &overlay);

    bool isOn() const { return m_on; }
    // On, and with a point to show.
    bool isShown() const;
    // Switches the loupe on, showing `point`, or off.
    void toggle(QPoint point);
    // The point being marked is now `point`; the loupe shows it where it is on.
    void follow(QPoint point);
    // A new capture on a desktop whose outputs lie at `outputs` in the picture: the loupe waits
    // for the point it is to show.
    void restart(const QList<QRect> &outputs);

    std::optional<QPoint> point() const { return m_point; }
    // The point's colour as "#RRGGBB"; empty where the point lies beyond the picture.
    QString colourText() const { return m_colour; }
    // Puts the colour text on the clipboard, where the point has a colour.
    void copyColour() const;

    const forms::Image &view() const { return m_view; }

private:
    void show();

    frmFullScr &m_overlay;
    forms::Image m_view;
    QList<QRect> m_outputs;
    bool m_on = false;
    std::optional<QPoint> m_point;
    QString m_colour;
};

} // namespace overlay
