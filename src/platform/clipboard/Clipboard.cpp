#include "platform/clipboard/Clipboard.h"

#include "platform/clipboard/ClipboardHandOver.h"
#include "platform/clipboard/ClipboardServer.h"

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

    // The picture last put on the clipboard, for the end of the program.
    QImage &heldPicture()
    {
        static QImage picture;
        return picture;
    }

    // How long a clipboard manager may take to copy the picture, and the background server
    // to start and take the clipboard; generous, as either may be slow on a busy machine.
    constexpr int handOverTimeoutMs = 5000;
    constexpr int serverStartTimeoutMs = 10000;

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
    heldPicture() = picture;
}

void Clipboard::setText(const QString &text)
{
    QClipboard *clipboard = systemClipboard();
    if (!clipboard)
        return;
    auto *data = new QMimeData;
    data->setText(text);
    clipboard->setMimeData(data);
    // The picture has gone from the clipboard: the end of the program must not bring it back.
    heldPicture() = QImage();
}

bool Clipboard::holdsPicture()
{
    QClipboard *clipboard = systemClipboard();
    return clipboard && !heldPicture().isNull() && clipboard->ownsClipboard();
}

void Clipboard::keepAfterEnd()
{
    if (!holdsPicture())
        return;
    // Only X11 has clipboard managers of this kind and a clipboard that dies with its owner.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    if (ClipboardHandOver::toManager(handOverTimeoutMs))
        return;
    // The program is ending and has no window left to say so in: the reason goes to the
    // standard error, where a user who starts it from a terminal sees why the picture is gone.
    const PlatformError started = ClipboardServer::start(heldPicture(), serverStartTimeoutMs);
    if (started.failed()) {
        qWarning(
            "kestrova：复制的图片随程序结束离开了剪贴板：%s", qUtf8Printable(started.description));
    }
}

} // namespace platform
