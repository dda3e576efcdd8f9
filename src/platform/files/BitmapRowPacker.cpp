#include "platform/files/BitmapRowPacker.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

    // Packs pixels one at a time: the tail of every row, and whole rows where nothing faster
    // is available.
    uchar *packPixels(const QRgb *source, uchar *out, int from, int width)
    {
        for (int x = from; x < width; ++x, out += 3) {
            const QRgb pixel = source[x];
            out[0] = uchar(qBlue(pixel));
            out[1] = uchar(qGreen(pixel));
            out[2] = uchar(qRed(pixel));
        }
        return out;
    }

#if defined(__x86_64__) || defined(__i386__)
    // In memory an RGB32 pixel is blue, green, red, unused: the bitmap's byte order with every
    // fourth byte dropped. One shuffle drops them from four pixels at once, so sixteen pixels
    // become three 16-byte stores; byte by byte the packing would cost more than the write.
    __attribute__((target("ssse3"))) uchar *packPixelsSsse3(
        const QRgb *source, uchar *out, int width, int &done)
    {
        const __m128i dropFourth
            = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
        int x = 0;
        for (; x + 16 <= width; x += 16, out += 48) {
            const auto *in = reinterpret_cast<const __m128i *>(source + x);
            const __m128i a = _mm_shuffle_epi8(_mm_loadu_si128(in), dropFourth);
            const __m128i b = _mm_shuffle_epi8(_mm_loadu_si128(in + 1), dropFourth);
            const __m128i c = _mm_shuffle_epi8(_mm_loadu_si128(in + 2), dropFourth);
            const __m128i d = _mm_shuffle_epi8(_mm_loadu_si128(in + 3), dropFourth);
            auto *to = reinterpret_cast<__m128i *>(out);
            _mm_storeu_si128(to, _mm_or_si128(a, _mm_slli_si128(b, 12)));
            _mm_storeu_si128(to + 1, _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)));
            _mm_storeu_si128(to + 2, _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(d, 4)));
        }
        done = x;
        return out;
    }

    bool hasSsse3()
    {
        static const bool supported = __builtin_cpu_supports("ssse3");
        return supported;
    }
#endif

} // namespace

qsizetype BitmapRowPacker::rowBytes(int width)
{
    return (qsizetype(width) * 3 + 3) & ~qsizetype(3);
}

void BitmapRowPacker::packRow(const QRgb *source, uchar *target, int width)
{
    uchar *out = target;
    int done = 0;
#if defined(__x86_64__) || defined(__i386__)
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        if (hasSsse3())
            out = packPixelsSsse3(source, out, width, done);
    }
#endif
    out = packPixels(source, out, done, width);
    std::memset(out, 0, std::size_t(target + rowBytes(width) - out));
}

BitmapRowPacker::BitmapRowPacker(const QImage &picture)
    : m_picture(picture)
    , m_rowBytes(rowBytes(picture.width()))
    , m_rowsPerSlice(int(std::clamp<qsizetype>(
          sliceBytes / std::max<qsizetype>(1, m_rowBytes), 1, std::max(1, picture.height()))))
    , m_sliceCount(picture.isNull() ? 0 : (picture.height() + m_rowsPerSlice - 1) / m_rowsPerSlice)
{
    for (QByteArray &slot : m_slots)
        slot.resize(m_rowBytes * m_rowsPerSlice);
    m_worker = std::thread([this] { work(); });
}

BitmapRowPacker::~BitmapRowPacker()
{
    m_stop = true;
    // The worker may be waiting for a free slot; one more than it can ever wait for wakes it.
    m_free.release();
    m_worker.join();
}

void BitmapRowPacker::work()
{
    const int height = m_picture.height();
    for (int slice = 0; slice < m_sliceCount; ++slice) {
        m_free.acquire();
        if (m_stop)
            return;
        QByteArray &slot = m_slots[std::size_t(slice % slotCount)];
        uchar *out = reinterpret_cast<uchar *>(slot.data());
        const int first = slice * m_rowsPerSlice;
        const int rows = std::min(m_rowsPerSlice, height - first);
        for (int row = first; row < first + rows; ++row, out += m_rowBytes) {
            const int y = height - 1 - row;
            packRow(
                reinterpret_cast<const QRgb *>(m_picture.constScanLine(y)), out, m_picture.width());
        }
        m_filledBytes[std::size_t(slice % slotCount)] = m_rowBytes * rows;
        m_filled.release();
    }
}

QByteArrayView BitmapRowPacker::next()
{
    if (m_holdsSlot) {
        m_free.release();
        m_holdsSlot = false;
    }
    if (m_handedOut == m_sliceCount)
        return {};
    m_filled.acquire();
    const std::size_t slot = std::size_t(m_handedOut % slotCount);
    ++m_handedOut;
    m_holdsSlot = true;
    return QByteArrayView(m_slots[slot].constData(), m_filledBytes[slot]);
}

} // namespace platform
