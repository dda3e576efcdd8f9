#include "main_window/ViewportLayout.h"

#include "forms/WholeNumbers.h"

namespace main_window {

using forms::whole;

void ViewportLayout::arrange()
{
    kadIWidth = kadOWidth - 120;
    kadIHeight = kadOHeight - 120;
    // The bars are placed from the viewport's full size, before either bar narrows it.
    vScrollLeft = kadIWidth - vScrollWidth + 45;
    hScrollTop = kadIHeight - hScrollHeight + 45;
    if (picSWidth > kadIWidth) {
        fitAcross();
    } else {
        vScrollHeight = kadIHeight;
        hScrollVisible = false;
    }
    if (picSHeight > kadIHeight) {
        fitDown();
    } else {
        hScrollWidth = kadIWidth;
        vScrollVisible = false;
    }
    // The vertical bar may have narrowed the viewport so that the picture no longer fits across.
    if (picSWidth > kadIWidth && picSHeight > kadIHeight) {
        fitAcross();
        fitDown();
    }
}

void ViewportLayout::fitAcross()
{
    kadIHeight = kadOHeight - hScrollHeight - 120;
    vScrollHeight = kadIHeight;
    hScrollMax = whole(picSWidth - kadIWidth + 45);
    hScrollVisible = true;
}

void ViewportLayout::fitDown()
{
    kadIWidth = kadOWidth - vScrollWidth - 120;
    hScrollWidth = kadIWidth;
    vScrollMax = whole(picSHeight - kadIHeight + 45);
    vScrollVisible = true;
}

} // namespace main_window
