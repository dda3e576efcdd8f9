#pragma once

#include "platform/windowsystem/PlatformError.h"

#include <QImage>

namespace platform {

class FileOutput;

// An uncompressed Windows bitmap: a bottom-up 24-bit file with the 14-byte file header and the
// 40-byte info header, rows padded to four bytes.

// The size of the bitmap file of a `width` x `height` picture; 0 where no bitmap can hold it
// (the file header records the size in 32 bits).
qint64 bitmapFileSize(int width, int height);
// The picture in the 32-bit row format that writeBitmap takes.
QImage bitmapRows(const QImage &picture);
// Streams the bitmap file of `rows` (from bitmapRows) into `output`, which is open for
// bitmapFileSize bytes.
PlatformError writeBitmap(const QImage &rows, FileOutput &output);

} // namespace platform
