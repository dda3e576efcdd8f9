#include "platform/files/BitmapWriter.h"

#include "platform/files/BitmapRowPacker.h"
#include "platform/files/FileOutput.h"

#include <QtEndian>

#include <array>

#include <limits>

namespace platform {

namespace {

    constexpr int fileHeaderBytes = 14;
    constexpr int infoHeaderBytes = 40;
    constexpr int headerBytes = fileHeaderBytes + infoHeaderBytes;
    constexpr quint16 bitsPerPixel = 24;
    constexpr quint32 uncompressed = 0; // BI_RGB
    // 72 dots per inch: a screen picture has no physical size, and this is the customary value.
    constexpr qint32 pixelsPerMetre = 2835;

    // The file header records the file's size in 32 bits.
    bool fitsBitmap(int width, int height)
    {
        return BitmapRowPacker::rowBytes(width) * height
            <= qsizetype(std::numeric_limits<quint32>::max()) - headerBytes;
    }

    void putU16(uchar *&at, quint16 value)
    {
        qToLittleEndian(value, at);
        at += 2;
    }

    void putU32(uchar *&at, quint32 value)
    {
        qToLittleEndian(value, at);
        at += 4;
    }

    void writeHeaders(uchar *at, int width, int height)
    {
        const quint32 imageBytes = quint32(BitmapRowPacker::rowBytes(width) * height);
        *at++ = 'B';
        *at++ = 'M';
        putU32(at, quint32(headerBytes) + imageBytes);
        putU16(at, 0);
        putU16(at, 0);
        putU32(at, headerBytes);

        putU32(at, infoHeaderBytes);
        putU32(at, quint32(width));
        // A positive height stores the rows bottom-up, which every reader understands.
        putU32(at, quint32(height));
        putU16(at, 1);
        putU16(at, bitsPerPixel);
        putU32(at, uncompressed);
        putU32(at, imageBytes);
        putU32(at, quint32(pixelsPerMetre));
        putU32(at, quint32(pixelsPerMetre));
        putU32(at, 0);
        putU32(at, 0);
    }

    // The picture as RGB32 or ARGB32 rows; both keep blue, green and red in the same place, and
    // a bitmap without alpha simply drops the fourth byte.
    QImage thirtyTwoBit(const QImage &picture)
    {
        if (picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32)
            return picture;
        return picture.convertToFormat(QImage::Format_RGB32);
    }

} // namespace

qint64 bitmapFileSize(int width, int height)
{
    if (width <= 0 || height <= 0 || !fitsBitmap(width, height))
        return 0;
    return headerBytes + BitmapRowPacker::rowBytes(width) * height;
}

QImage bitmapRows(const QImage &picture) { return thirtyTwoBit(picture); }

PlatformError writeBitmap(const QImage &rows, FileOutput &output)
{
    std::array<uchar, headerBytes> headers;
    writeHeaders(headers.data(), rows.width(), rows.height());
    const auto *headerData = reinterpret_cast<const char *>(headers.data());
    if (PlatformError written = output.write(headerData, headerBytes); written.failed())
        return written;
    // The rows are written slice by slice as the packer hands them over; a picture-sized
    // buffer would be written to memory once more for nothing.
    BitmapRowPacker packer(rows);
    for (QByteArrayView slice = packer.next(); !slice.isEmpty(); slice = packer.next()) {
        if (PlatformError written = output.write(slice.data(), slice.size()); written.failed())
            return written;
    }
    return {};
}

} // namespace platform
