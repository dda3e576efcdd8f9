#pragma once

#include <QImage>
#include <QSize>

namespace platform {

// `picture` shown on `size` pixels where each of them covers `ratio` x `ratio` of the picture's
// pixels: every pixel shows the first picture pixel it covers, the one at its top-left corner,
// so that at a whole ratio each shows exactly one pixel of the picture, unblended. Pixels that
// cover nothing of the picture show its nearest pixel. The result is QImage::Format_RGB32.
//
// `under`, of the picture's size, is what lies beneath whatever has been drawn over the picture
// (a frame, a readout). A pixel that covers a drawn pixel, one that differs from `under`, shows
// the first such pixel instead, so that a thin line drawn over the picture never falls between
// the pixels shown. A null `under` leaves every pixel at its top-left one.
QImage reducedPicture(
    const QImage &picture, QSize size, double ratio, const QImage &under = QImage());

} // namespace platform
