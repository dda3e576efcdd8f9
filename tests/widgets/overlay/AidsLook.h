#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

class Program;

// What the marking aids show over the overlay's picture, read back from the real widgets and
// compared with the desktop: the loupe's cells against the pixels around its point, its place
// beside the point, and where the aids cover the picture.
class AidsLook
{
public:
    // Empty when the loupe, if it is shown, agrees with `desktop`; otherwise what does not.
    static QString loupeDisagreement(const Program &p, const QImage &desktop);
    // The loupe as it is shown, at its size.
    static QImage shownLoupe(const Program &p);
    // Where the loupe and the window pick's note lie over the picture, where they are shown.
    static QList<QRect> covered(const Program &p);
    // "#RRGGBB" of a desktop pixel, as the loupe is to say it.
    static QString colourName(QRgb colour);
};
