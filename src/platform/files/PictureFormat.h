#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The file format that a file's name asks for. A file whose name promises one format and holds
// another misleads every program that opens it, so the extension decides: PNG for .png, JPEG for
// .jpg and .jpeg, TIFF for .tif and .tiff, WebP for .webp, whatever the case, where Qt has an
// encoder for it; a Windows bitmap for .bmp, .dib, no extension and every other name.
class PictureFormat
{
public:
    // Qt's name of the format ("png", "jpeg", ...), or "bmp" for the program's own writer.
    static QByteArray forName(const QString &fileName);
    static bool isBitmap(const QByteArray &format) { return format == "bmp"; }
};

} // namespace platform
