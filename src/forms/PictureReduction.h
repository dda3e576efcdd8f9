#pragma once

#include <QImage>
#include <QSize>

namespace forms {

// `picture` shown on `size` pixels where each of them covers `ratio` x `ratio` of the picture's
// pixels: every pixel shows the first picture pixel it covers, the one at its top-left corner,
// so that at a whole ratio each shows exactly one pixel of the picture, unblended. Pixels that
// cover nothing of the picture show its nearest pixel. The result is QImage::Format_RGB32.
QImage reducedPicture(const QImage &picture, QSize size, double ratio);

} // namespace forms
