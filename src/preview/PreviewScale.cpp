#include "preview/PreviewScale.h"

namespace preview {

void PreviewScale::fit()
{
    // The comparisons are strict: a picture exactly 12000 x 9000 twips keeps its own size.
    while (width > widest) {
        width = static_cast<float>(width * step);
        height = static_cast<float>(height * step);
        stretch = true;
    }
    while (height > highest) {
        height = static_cast<float>(height * step);
        width = static_cast<float>(width * step);
        stretch = true;
    }
}

} // namespace preview
