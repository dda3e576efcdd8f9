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
    // The quality Qt's encoder is given for a format, or -1 for its default. A screen grab is
    // mostly text, lines and flat colours: WebP is written lossless (Qt's plugin encodes quality
    // 100 that way), as PNG, TIFF and BMP are; JPEG cannot be, and at 90 the strokes of small
    // text keep their edges where Qt's default of 75 blurs them into rings.
    static int qualityFor(const QByteArray &format);
};

} // namespace platform
