#include "ShownAgreement.h"

#include "AidsLook.h"
#include "OverlayState.h"
#include "app/Program.h"
#include "forms/TestingWidgets.h"
#include "forms/WholeNumbers.h"
#include "support/InvertedColour.h"

#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace {

const QColor green(0, 255, 0);
const QColor blue(0, 0, 255);

QString pointText(QPoint at) { return QStringLiteral("(%1,%2)").arg(at.x()).arg(at.y()); }

} // namespace

QString ShownAgreement::disagreement(const Program &p, const QImage &desktop)
{
    const frmFullScr &o = p.overlay;
    const QString state = OverlayState::settled(p);
    if (!state.isEmpty())
        return state;
    const int width = std::abs(p.snap.SelX2 - p.snap.SelX1) + 1;
    const int height = std::abs(p.snap.SelY2 - p.snap.SelY1) + 1;
    if (p.snap.SelWidth != width || p.snap.SelHeight != height)
        return QStringLiteral("the size to take is %1 x %2, the corners span %3 x %4")
            .arg(p.snap.SelWidth)
            .arg(p.snap.SelHeight)
            .arg(width)
            .arg(height);
    const QString readout = readoutDisagreement(p);
    if (!readout.isEmpty())
        return readout;
    // Exactly the handle with the focus is green, and that one is the current handle.
    for (int index = 0; index < 4; ++index) {
        const bool focused = o.activeControl() == &o.Node[index];
        if (o.Node[index].backColor() != (focused ? green : blue))
            return QStringLiteral("handle %1 has the wrong colour").arg(index);
        if (focused && o.CurNode != index)
            return QStringLiteral("handle %1 has the focus, the current one is %2")
                .arg(index)
                .arg(o.CurNode);
    }
    const QString loupe = AidsLook::loupeDisagreement(p, desktop);
    if (!loupe.isEmpty())
        return loupe;
    return pictureDisagreement(p, desktop);
}

QString ShownAgreement::readoutDisagreement(const Program &p)
{
    // While a size is being typed and is not complete yet, the readout shows what is typed;
    // otherwise the size to take.
    const overlay::SizeTyping &typing = p.overlay.aids().sizeTyping();
    const QString caption = typing.isTyping() && !typing.sizeTaken()
        ? typing.typed().readoutText()
        : forms::numberText(p.snap.SelWidth) + QStringLiteral(" x")
            + forms::numberText(p.snap.SelHeight) + QStringLiteral(" ");
    if (p.overlay.lblSize.caption() != caption)
        return QStringLiteral("the readout says \"%1\"").arg(p.overlay.lblSize.caption());
    return QString();
}

QString ShownAgreement::pictureDisagreement(const Program &p, const QImage &desktop)
{
    // The outline painted on the picture is the solid ring of the region to take, wherever no
    // handle, readout or aid lies over it; every other pixel shows the desktop.
    const frmFullScr &o = p.overlay;
    const QRect region(p.snap.SelX1, p.snap.SelY1, p.snap.SelWidth, p.snap.SelHeight);
    const QImage shown
        = forms::contentWidgetOf(o.pic)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QList<QRect> covered = AidsLook::covered(p);
    covered << forms::widgetOf(o.lblSize)->geometry();
    for (int index = 0; index < 4; ++index)
        covered << forms::widgetOf(o.Node[index])->geometry();
    // The window pick's outline, where it shows, inverts the pixels beneath it once more.
    const QRegion pickOutline = o.aids().windowPick().outline().shownRegion();
    const int columns = std::min(shown.width(), desktop.width());
    const int rows = std::min(shown.height(), desktop.height());
    for (int y = 0; y < rows; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
        for (int x = 0; x < columns; ++x) {
            const QPoint at(x, y);
            if (std::any_of(covered.begin(), covered.end(),
                    [at](const QRect &r) { return r.contains(at); }))
                continue;
            const bool onRing = region.contains(at)
                && (x == region.left() || x == region.right() || y == region.top()
                    || y == region.bottom());
            const bool onPick = pickOutline.contains(at);
            const QRgb under = desktop.pixel(x, y) | 0xff000000u;
            const QRgb expected = onRing != onPick ? inverted(under) : under;
            if ((line[x] | 0xff000000u) != expected)
                return QStringLiteral("the picture at %1 is not what the frame %2 %3 x %4 shows")
                    .arg(pointText(at), pointText(region.topLeft()))
                    .arg(region.width())
                    .arg(region.height());
        }
    }
    return QString();
}
