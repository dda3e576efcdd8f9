#pragma once

#include <QImage>

namespace platform {

// The system clipboard as the program uses it: cleared, then one picture and nothing else.
class Clipboard
{
public:
    // Removes every format that any program had placed on the clipboard.
    static void clear();
    // Puts `picture` on the clipboard as an image, offered in the image formats only.
    static void setPicture(const QImage &picture);
};

} // namespace platform
