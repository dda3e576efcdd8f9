/*
 * Maps a file name to a format through a fixed extension table, and that format to an encoder
 * quality.
 */
#include "platform/files/PictureFormat.h"

#include <QFileInfo>
#include <QImageWriter>

#include <array>
#include <utility>

namespace platform {

QByteArray PictureFormat::forName(const QString &fileName)
{
    static const std::array<std::pair<const char *, const char *>, 6> byExtension { {
        { "png", "png" },
        { "jpg", "jpeg" },
        { "jpeg", "jpeg" },
        { "tif", "tiff" },
        { "tiff", "tiff" },
        { "webp", "webp" },
    } };
    // Only the last suffix counts, lower-cased to match the table: "a.b.PNG" gives "png".
    const QByteArray extension = QFileInfo(fileName).suffix().toLower().toLatin1();
    // A name that is all extension (".png") is a hidden file without one.
    if (QFileInfo(fileName).completeBaseName().isEmpty())
        return QByteArrayLiteral("bmp");
    // Where Qt has no WebP encoder, "a.webp" falls through to "bmp" rather than naming a format
    // QImageWriter would refuse.
    for (const auto &[suffix, format] : byExtension) {
        if (extension == suffix && QImageWriter::supportedImageFormats().contains(format))
            return format;
    }
    return QByteArrayLiteral("bmp");
}

// Expects names as forName returns them: "jpg" would get -1, not 90.
int PictureFormat::qualityFor(const QByteArray &format)
{
    constexpr int lossless = 100;
    constexpr int readableText = 90;
    if (format == "webp")
        return lossless;
    if (format == "jpeg")
        return readableText;
    return -1;
}

} // namespace platform
