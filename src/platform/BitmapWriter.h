#pragma once

#include "platform/PlatformError.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform {

// Encodes `picture` as an uncompressed Windows bitmap: a bottom-up 24-bit file with the 14-byte
// file header and the 40-byte info header, rows padded to four bytes.
QByteArray encodeBitmap(const QImage &picture);

// Writes `picture` as a BMP under exactly `fileName`, whatever its extension. The file is
// written through QSaveFile: a failed write leaves no partial file, and an existing file is
// replaced only by a complete one. A failure carries the system's error number (errno; EIO
// when the system named none) and its error text. QSaveFile flushes the file to the disk before
// it takes the name, so a saved picture survives a crash of the machine right afterwards.
PlatformError SavePicture(const QImage &picture, const QString &fileName);

} // namespace platform
