/*
 * Reads the selection, the marks and the taken picture out of the running program and compares
 * them with what the selection's numbers and the desktop call for. The two checks gather every
 * mismatch into one text instead of stopping at the first, so a failing test shows the whole
 * state. They are meant for different moments: settled() while the overlay still stands, took()
 * after the capture, with the earlier answer of settled() handed in.
 */
#include "OverlayState.h"

#include "ProgramFixture.h"
#include "app/Program.h"
#include "forms/TestingWidgets.h"
#include "overlay/FramePlacement.h"

#include <QStringList>
#include <QWidget>

QRect OverlayState::selection(const Program &p)
{
    return QRect(p.snap.SelX1, p.snap.SelY1, p.snap.SelWidth, p.snap.SelHeight);
}

QList<QPoint> OverlayState::marks(const Program &p)
{
    QList<QPoint> places;
    // The handles come first by index and the readout last. laidOutMarks() keeps the same order,
    // as the two lists are compared place by place.
    for (int index = 0; index < 4; ++index)
        places << forms::widgetOf(p.overlay.Node[index])->pos();
    places << forms::widgetOf(p.overlay.lblSize)->pos();
    return places;
}

QList<QPoint> OverlayState::laidOutMarks(const Program &p)
{
    // Built from the two corners, not from the width and height that selection() uses.
    const overlay::FramePlacement placement = overlay::FramePlacement::of(
        { p.snap.SelX1, p.snap.SelY1, p.snap.SelX2, p.snap.SelY2 }, QSize(10, 10));
    QList<QPoint> places(placement.handles.begin(), placement.handles.end());
    places << placement.readout;
    return places;
}

QString OverlayState::settled(const Program &p)
{
    const frmFullScr &o = p.overlay;
    QStringList wrong;
    if (o.DrawingBox || o.MovingBox || o.NodeHeld)
        wrong << QStringLiteral("a flag is still set");
    if (o.shpBox.borderStyle() != forms::Shape::Border::Solid)
        wrong << QStringLiteral("the frame is not solid");
    // QRect equality covers both position and size, so a frame at the right corner but one pixel
    // too wide is reported.
    if (o.shpBox.pixelRect() != selection(p))
        wrong << QStringLiteral("the frame is not on the selection");
    if (marks(p) != laidOutMarks(p))
        wrong << QStringLiteral("handles or readout are not on the corners");
    if (forms::contentWidgetOf(o.pic)->cursor().shape() != Qt::CrossCursor)
        wrong << QStringLiteral("the pointer is not the cross");
    return wrong.join(QStringLiteral(", "));
}

QString OverlayState::took(const ProgramFixture &fixture, QRect region, const QString &settledState)
{
    const Program &p = *fixture.program;
    QStringList wrong;
    // The default argument is empty and adds nothing.
    if (!settledState.isEmpty())
        wrong << QStringLiteral("as the gesture ended: %1").arg(settledState);
    const QRect selected = selection(p);
    if (selected != region) {
        wrong << QStringLiteral("the selection is %1,%2 %3x%4")
                     .arg(selected.x())
                     .arg(selected.y())
                     .arg(selected.width())
                     .arg(selected.height());
    }
    const QImage picture = p.main.picS.picture();
    // Images of different sizes are unequal, so this also catches a picture of the wrong size,
    // which the message then gives.
    if (picture != fixture.desktop.copy(region)) {
        wrong << QStringLiteral("the picture (%1x%2) is not the desktop's pixels there")
                     .arg(picture.width())
                     .arg(picture.height());
    }
    return wrong.join(QStringLiteral("; "));
}
