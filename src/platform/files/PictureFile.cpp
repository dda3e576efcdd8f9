#include "platform/files/PictureFile.h"

#include "platform/files/BitmapWriter.h"
#include "platform/files/FileOutput.h"
#include "platform/files/PictureFormat.h"
#include "platform/files/SaveTarget.h"

#include <QBuffer>
#include <QImageWriter>

#include <cerrno>
#include <csignal>
#include <mutex>

namespace platform {

namespace {

    void ignoreFileSizeSignal()
    {
        // Past a file-size limit the kernel would kill the whole program with SIGXFSZ in the
        // middle of a save. Ignored, the write fails with EFBIG instead, and the failure is
        // reported like any other.
        static std::once_flag once;
        std::call_once(once, [] {
            struct sigaction action
            {
            };
            action.sa_handler = SIG_IGN;
            sigemptyset(&action.sa_mask);
            sigaction(SIGXFSZ, &action, nullptr);
        });
    }

    PlatformError saveBitmap(const QImage &picture, const SaveTarget &target)
    {
        const QImage rows = bitmapRows(picture);
        const qint64 size = bitmapFileSize(rows.width(), rows.height());
        if (rows.isNull() || size == 0)
            return PlatformError::system(EINVAL);
        FileOutput output;
        if (const PlatformError opened = output.open(target, size); opened.failed())
            return opened;
        if (PlatformError written = writeBitmap(rows, output); written.failed())
            return written;
        return output.commit();
    }

    PlatformError saveEncoded(
        const QImage &picture, const QByteArray &format, const SaveTarget &target)
    {
        // The whole file is made in memory first: its size must be known before an existing
        // file is overwritten in place.
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        writer.setQuality(PictureFormat::qualityFor(format));
        if (!writer.write(picture))
            return { EINVAL, writer.errorString() };
        FileOutput output;
        if (const PlatformError opened = output.open(target, encoded.size()); opened.failed())
            return opened;
        if (PlatformError written = output.write(encoded.constData(), encoded.size());
            written.failed())
            return written;
        return output.commit();
    }

} // namespace

PlatformError SavePicture(const QImage &picture, const QString &fileName)
{
    if (picture.isNull())
        return PlatformError::system(EINVAL);
    ignoreFileSizeSignal();
    const SaveTarget target = SaveTarget::choose(fileName);
    if (target.way == SaveTarget::Way::Refuse)
        return target.refusal;
    const QByteArray format = PictureFormat::forName(fileName);
    if (PictureFormat::isBitmap(format))
        return saveBitmap(picture, target);
    return saveEncoded(picture, format, target);
}

} // namespace platform
