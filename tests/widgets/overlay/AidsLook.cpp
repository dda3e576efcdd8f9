/*
 * Reads the painted loupe back from its widget and holds it against a desktop image, giving the
 * first mismatch as text for a test to report. The comparison goes from cheap to dear: shown or
 * not, place, then cell by cell on one grabbed image, and last the colour text. Each stage relies
 * on the ones before it, since a hidden loupe has no place or cells worth judging. The list of
 * covered areas is separate and looks only at visibility and geometry.
 */
#include "AidsLook.h"

#include "app/Program.h"
#include "forms/TestingWidgets.h"
#include "overlay/LoupePicture.h"
#include "overlay/LoupePlacement.h"

#include <QWidget>

#include <algorithm>

using overlay::LoupePicture;

namespace {

QString pointText(QPoint at) { return QStringLiteral("(%1, %2)").arg(at.x()).arg(at.y()); }

// Whether every pixel of `area` in `image` is `colour`.
bool allOf(const QImage &image, const QRect &area, QRgb colour)
{
    // QRect's bottom() and right() are the last row and column inside, hence `<=`. An empty area
    // has no pixel to differ and gives true.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // Both sides are made opaque first, so only red, green and blue count: 0x00102030
            // equals 0xff102030.
            if ((image.pixel(x, y) | 0xff000000u) != (colour | 0xff000000u))
                return false;
        }
    }
    return true;
}

} // namespace

QString AidsLook::colourName(QRgb colour)
{
    return QString::asprintf("#%02X%02X%02X", qRed(colour), qGreen(colour), qBlue(colour));
}

QImage AidsLook::shownLoupe(const Program &p)
{
    QWidget *view = forms::widgetOf(p.overlay.aids().loupe().view());
    return view->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QList<QRect> AidsLook::covered(const Program &p)
{
    QList<QRect> areas;
    for (QWidget *widget : { forms::widgetOf(p.overlay.aids().loupe().view()),
             forms::widgetOf(p.overlay.aids().windowPick().note()) }) {
        if (widget->isVisible())
            areas << widget->geometry();
    }
    return areas;
}

QString AidsLook::loupeDisagreement(const Program &p, const QImage &desktop)
{
    const overlay::Loupe &loupe = p.overlay.aids().loupe();
    const QWidget *view = forms::widgetOf(loupe.view());
    if (!loupe.isShown())
        return view->isVisible() ? QStringLiteral("the loupe shows while it is off") : QString();
    if (!view->isVisible())
        return QStringLiteral("the loupe is on but not shown");
    // The point is read only after isShown() has held.
    const QPoint point = *loupe.point();
    const QRect place = view->geometry();
    if (!desktop.rect().contains(place))
        return QStringLiteral("the loupe at %1 reaches beyond the screen")
            .arg(pointText(place.topLeft()));
    // Where the screen has room for it, the loupe leaves the point free.
    const int gap = overlay::LoupePlacement::gap;
    // Room along one axis is enough to stand clear of the point. With a loupe 100 wide and a gap
    // of 10, a desktop 220 wide always has 110 columns free on one side: a point at x = 109 leaves
    // columns 110 to 219.
    const bool room = desktop.width() >= 2 * (place.width() + gap)
        || desktop.height() >= 2 * (place.height() + gap);
    if (room && place.contains(point))
        return QStringLiteral("the loupe covers its point %1").arg(pointText(point));
    const QImage shown = shownLoupe(p);
    const int half = LoupePicture::side / 2;
    for (int row = 0; row < LoupePicture::side; ++row) {
        for (int column = 0; column < LoupePicture::side; ++column) {
            // The middle cell stands for the point itself. If the side were 9, half would be 4, so
            // column 0 shows the pixel four to the left and column 4 the point's own.
            const QPoint pixel = point + QPoint(column - half, row - half);
            const QRect inside = LoupePicture::cellInside(column, row);
            const bool onDesktop = desktop.rect().contains(pixel);
            const bool plain = allOf(shown, inside, shown.pixel(inside.topLeft()));
            // A cell for a desktop pixel must be filled with exactly that colour. One beyond the
            // desktop must not be a single flat colour, which could pass for a pixel; what pattern
            // it has is not checked.
            if (onDesktop ? !allOf(shown, inside, desktop.pixel(pixel)) : plain)
                return QStringLiteral("the loupe's cell for %1 does not show %2")
                    .arg(pointText(pixel),
                        onDesktop ? colourName(desktop.pixel(pixel))
                                  : QStringLiteral("that it is off the screen"));
        }
    }
    // A point off the desktop has no colour to name, so the loupe's text must then be empty.
    const QString colour
        = desktop.rect().contains(point) ? colourName(desktop.pixel(point)) : QString();
    if (loupe.colourText() != colour)
        return QStringLiteral("the loupe says %1 for %2").arg(loupe.colourText(), pointText(point));
    return QString();
}
