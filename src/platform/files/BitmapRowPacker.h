#pragma once

#include <QByteArray>
#include <QImage>

#include <array>
#include <atomic>
#include <semaphore>
#include <thread>

namespace platform {

// Turns a picture's 32-bit rows into the rows of a 24-bit bitmap file: blue, green, red triples,
// bottom row first, each row padded to four bytes.
//
// For saving, the rows are packed in slices on a worker thread a few slices ahead of the writer,
// so that packing overlaps with the kernel's copy into the file and a save costs hardly more
// than writing the bytes. Each slice is small enough to stay in the processor's cache until it
// has been written.
class BitmapRowPacker
{
public:
    // `picture` must be RGB32 or ARGB32 and outlive the packer. The worker starts at once.
    explicit BitmapRowPacker(const QImage &picture);
    // Stops the worker, also when not every slice was taken.
    ~BitmapRowPacker();
    BitmapRowPacker(const BitmapRowPacker &) = delete;
    BitmapRowPacker &operator=(const BitmapRowPacker &) = delete;

    // The next slice of packed rows; empty once every row has been handed out. The bytes stay
    // valid until the next call.
    QByteArrayView next();

    // The bytes of one packed row, padding included.
    static qsizetype rowBytes(int width);
    // Packs one row of `width` 32-bit pixels into `target`, which holds rowBytes(width) bytes.
    static void packRow(const QRgb *source, uchar *target, int width);

private:
    static constexpr int slotCount = 4;
    static constexpr qsizetype sliceBytes = 256 * 1024;

    void work();

    const QImage &m_picture;
    const qsizetype m_rowBytes;
    const int m_rowsPerSlice;
    const int m_sliceCount;
    std::array<QByteArray, slotCount> m_slots;
    std::array<qsizetype, slotCount> m_filledBytes {};
    // One above the slots, so that stopping can always wake a waiting worker.
    std::counting_semaphore<slotCount + 1> m_free { slotCount };
    std::counting_semaphore<slotCount + 1> m_filled { 0 };
    std::atomic<bool> m_stop { false };
    int m_handedOut = 0;
    bool m_holdsSlot = false;
    std::thread m_worker;
};

} // namespace platform
