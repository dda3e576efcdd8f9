#include "platform/screen/wayland/ScreenCopyBuffer.h"

#include <QtTest>

using platform::ScreenCopyBuffer;

// What a compositor may ask a screen copy's buffer to be: sizes whose products overflow 32
// bits, rows too short for their pixels and pools beyond Wayland's limit are refused.
class ScreenCopyBufferTest : public QObject
{
    Q_OBJECT

private slots:
    void checksTheCompositorsSizes_data();
    void checksTheCompositorsSizes();
};

void ScreenCopyBufferTest::checksTheCompositorsSizes_data()
{
    QTest::addColumn<quint32>("width");
    QTest::addColumn<quint32>("height");
    QTest::addColumn<quint32>("stride");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("an output of 1280 x 800") << 1280u << 800u << 5120u << true;
    QTest::newRow("rows with room to spare") << 1280u << 800u << 5184u << true;
    QTest::newRow("rows too short") << 1280u << 800u << 5116u << false;
    // 2^30 pixels of 4 bytes make 2^32 bytes, which an int count wraps to 0.
    QTest::newRow("a width whose row bytes wrap 32 bits") << (1u << 30) << 1u << 64u << false;
    QTest::newRow("a width from 2^29 up") << (1u << 29) << 2u << 4096u << false;
    QTest::newRow("a pool of 2 GiB") << 16384u << 32768u << 65536u << false;
    QTest::newRow("the largest pool") << 8191u << 65535u << 32764u << true;
    QTest::newRow("no width") << 0u << 800u << 5120u << false;
    QTest::newRow("no height") << 1280u << 0u << 5120u << false;
    QTest::newRow("the largest sizes of all") << 0xffffffffu << 0xffffffffu << 0xffffffffu << false;
}

void ScreenCopyBufferTest::checksTheCompositorsSizes()
{
    QFETCH(quint32, width);
    QFETCH(quint32, height);
    QFETCH(quint32, stride);
    QFETCH(bool, accepted);
    const std::optional<ScreenCopyBuffer> buffer
        = ScreenCopyBuffer::accept(width, height, stride, 4);
    QCOMPARE(buffer.has_value(), accepted);
    if (buffer) {
        QCOMPARE(buffer->bytes(), std::size_t(stride) * height);
        QVERIFY(std::int64_t(buffer->bytes()) <= ScreenCopyBuffer::mostBytes);
        QCOMPARE(buffer->width(), int(width));
        QCOMPARE(buffer->stride(), int(stride));
    }
}

QTEST_APPLESS_MAIN(ScreenCopyBufferTest)
#include "screen_copy_buffer_test.moc"
