#pragma once

#include <QImage>

namespace forms {

// Button pictures drawn at the display's scale. The pictures are small pixel drawings (16 x 16
// at 96 dots per inch); on a display of 144 or 192 dots per inch the captions and frames grow
// with the twips, and a picture left at its own size looks small beside them. Each pixel of the
// drawing becomes a square of whole pixels, so that the drawing keeps its crisp look: twice at
// 192 dots per inch, and at a scale between whole numbers the nearest one (halves to even, as
// every conversion to whole pixels rounds: 144 dots per inch gives 2).
class PictureScale
{
public:
    // The whole factor for a display of `twipsPerPixel` (15 at 96 dots per inch), at least 1.
    static int factor(double twipsPerPixel);
    // `picture` enlarged by that factor, pixel by pixel.
    static QImage scaled(const QImage &picture, double twipsPerPixel);
};

} // namespace forms
