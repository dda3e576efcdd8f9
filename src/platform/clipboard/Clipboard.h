#pragma once

#include <QImage>
#include <QString>

namespace platform {

// The system clipboard as the program uses it: cleared, then one picture and nothing else; or
// one short text, such as a colour the overlay's loupe shows.
class Clipboard
{
public:
    // Removes every format that any program had placed on the clipboard.
    static void clear();
    // Puts `picture` on the clipboard as an image, offered in the image formats only.
    static void setPicture(const QImage &picture);
    // Puts `text` on the clipboard as plain text and nothing else. It replaces the picture, which
    // then no longer outlives the program.
    static void setText(const QString &text);

    // Whether the clipboard still holds the picture this program put there.
    static bool holdsPicture();
    // For the end of the program: the copied picture outlives it. A clipboard manager, where
    // one runs, is asked to keep it (the freedesktop hand-over); where none takes it, a
    // background server of the program's own goes on serving it (ClipboardServer). Returns at
    // once when the clipboard no longer holds the picture.
    static void keepAfterEnd();
};

} // namespace platform
