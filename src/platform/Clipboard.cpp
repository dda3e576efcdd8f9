#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform {

namespace {

    QClipboard *systemClipboard()
    {
        // Without a GUI application there is no clipboard to talk to.
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return nullptr;
        return QGuiApplication::clipboard();
    }

} // namespace

void Clipboard::clear()
{
    if (QClipboard *clipboard = systemClipboard())
        clipboard->clear();
}

void Clipboard::setPicture(const QImage &picture)
{
    QClipboard *clipboard = systemClipboard();
    if (!clipboard)
        return;
    // A fresh QMimeData with the image alone: QClipboard::setImage would do the same today, but
    // building it here keeps text and URLs off the clipboard whatever Qt adds by default.
    auto *data = new QMimeData;
    data->setImageData(picture);
    clipboard->setMimeData(data);
}

} // namespace platform
