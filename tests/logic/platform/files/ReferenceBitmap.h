#pragma once

#include <QByteArray>
#include <QImage>

// The bitmap file the program must write for `picture`, made here the plain way, byte by byte,
// as the tests' reference: a bottom-up 24-bit Windows bitmap with the 14-byte file header and the
// 40-byte info header, 72 dots per inch, rows padded to four bytes. An alpha channel is dropped
// and other formats are read as 32-bit RGB. Empty for a null picture.
inline QByteArray referenceBitmap(const QImage &picture)
{
    if (picture.isNull())
        return {};
    const bool thirtyTwoBit
        = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32;
    const QImage rows = thirtyTwoBit ? picture : picture.convertToFormat(QImage::Format_RGB32);
    const int width = rows.width();
    const int height = rows.height();
    const int padding = (4 - width * 3 % 4) % 4;
    const quint32 imageBytes = quint32(width * 3 + padding) * quint32(height);
    QByteArray file;
    const auto u16 = [&file](quint32 value) {
        file.append(char(value & 0xff));
        file.append(char((value >> 8) & 0xff));
    };
    const auto u32 = [&u16](quint32 value) {
        u16(value & 0xffff);
        u16(value >> 16);
    };
    file.append("BM");
    u32(54 + imageBytes);
    u32(0);
    u32(54);
    u32(40);
    u32(quint32(width));
    u32(quint32(height));
    u16(1);
    u16(24);
    u32(0);
    u32(imageBytes);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = rows.pixel(x, y);
            file.append(char(qBlue(pixel)));
            file.append(char(qGreen(pixel)));
            file.append(char(qRed(pixel)));
        }
        file.append(QByteArray(padding, '\0'));
    }
    return file;
}
