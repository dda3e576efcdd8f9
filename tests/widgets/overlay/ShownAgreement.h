#pragma once

#include <QImage>
#include <QString>

class Program;

// Whether what the overlay shows agrees with itself and with the selection, once every button
// is up: the outline painted on the picture, the four handles and their colours, the readout's
// text and place, and what the marking aids show over the picture.
class ShownAgreement
{
public:
    // Empty when everything agrees with the selection and with `desktop`, the frozen picture;
    // otherwise what does not.
    static QString disagreement(const Program &p, const QImage &desktop);

private:
    static QString readoutDisagreement(const Program &p);
    static QString pictureDisagreement(const Program &p, const QImage &desktop);
};
