#pragma once

#include <QImage>
#include <QStringList>

namespace overlay {

// Lines of text in the size readout's colours, black on pale yellow in a thin black frame, drawn
// into a picture: for what the overlay shows over the frozen desktop besides the readout.
struct TextPicture
{
    // The lines centred one under the other. With `width` 0 the picture is as wide as the
    // widest line; with a width the font is made smaller, down to a size in which digits still
    // read, until every line fits it.
    static QImage draw(const QStringList &lines, int width = 0);
};

} // namespace overlay
