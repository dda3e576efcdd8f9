/*
 * Enlarges pictures by a whole factor derived from the display's twips per pixel, repeating pixels
 * instead of blending them.
 */
#include "forms/PictureScale.h"

#include "forms/WholeNumbers.h"

#include <algorithm>

namespace forms {

int PictureScale::factor(double twipsPerPixel)
{
    constexpr double usualTwipsPerPixel = 15.0;
    if (twipsPerPixel <= 0)
        return 1;
    // At 40 twips per pixel 0.375 rounds to 0, which max lifts to 1.
    return std::max(1, whole(usualTwipsPerPixel / twipsPerPixel));
}

QImage PictureScale::scaled(const QImage &picture, double twipsPerPixel)
{
    const int times = factor(twipsPerPixel);
    if (times == 1 || picture.isNull())
        return picture;
    return picture.scaled(picture.size() * times, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace forms
