/*
 * Holds BitBlt to a slow model: expectedCopy works out each target pixel singly, and the real copy
 * has to give the same picture. Pictures are wrapped in ImageSurface handles, whose optional
 * callback reports the area written. For a copy from the screen, a test first installs a
 * ScreenSource built on a picture and then asks GetDC for the desktop's handle, so no real display
 * is read. The installed source outlives the test function that set it, which is why cleanup
 * resets it.
 */
#include "platform/screen/Desktop.h"
#include "platform/screen/ImageScreenSource.h"
#include "platform/screen/ImageSurface.h"

#include <QtTest>

#include <climits>
#include <memory>

using namespace platform;

namespace {

// The blue byte is 0x56 (86) here and 99 throughout numberedImage, so a copied pixel cannot be
// mistaken for an untouched one. Alpha is ff because an RGB32 pixel reads back as opaque.
constexpr QRgb background = 0xff123456u;

// Every pixel different, and none equal to the target's background.
QImage numberedImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // qRgb keeps the low eight bits of a channel, so larger pictures wrap around: x = 13 gives
        // 270, stored as 14. The colours still stay distinct up to 64 columns and 128 rows.
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(10 + x * 20, 10 + y * 30, 99));
    }
    return image;
}

QImage filledImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has undefined pixels; without the fill, "keeps what it had" could not be
    // checked.
    image.fill(background);
    return image;
}

// What a copy must produce, worked out pixel by pixel from what BitBlt means: a target pixel
// inside the copied rectangle takes the source pixel behind it, if there is one; every other
// pixel keeps what it had.
QImage expectedCopy(const QImage &source, QImage target, qint64 x, qint64 y, qint64 width,
    qint64 height, qint64 sourceX, qint64 sourceY, QRect *changed)
{
    *changed = QRect();
    // The target is a copy by value, so writing to it leaves the source as it was, even when the
    // caller passes one picture for both.
    for (int ty = 0; ty < target.height(); ++ty) {
        for (int tx = 0; tx < target.width(); ++tx) {
            // The sums are 64-bit because x + width can reach twice INT_MAX. A negative size
            // selects nothing: x = 3 with width -3 would need tx >= 3 and tx < 0.
            if (tx < x || tx >= x + width || ty < y || ty >= y + height)
                continue;
            // With x = -2 and sourceX = 0, target column 0 takes source column 2: what is cut off
            // on the left is skipped in the source too.
            const qint64 fromX = sourceX + (tx - x);
            const qint64 fromY = sourceY + (ty - y);
            if (fromX < 0 || fromX >= source.width() || fromY < 0 || fromY >= source.height())
                continue;
            // The range check above makes the narrowing to int lossless. The changed area grows
            // from a null rectangle, which united() ignores, to the bounds of the pixels copied.
            target.setPixel(tx, ty, source.pixel(int(fromX), int(fromY)));
            *changed = changed->united(QRect(tx, ty, 1, 1));
        }
    }
    return target;
}

void comparePixels(const QImage &actual, const QImage &expected)
{
    // A failed check returns from this helper only; the test is marked as failed, but its caller
    // runs on. Comparing sizes first keeps the pixel reads below inside both pictures.
    QCOMPARE(actual.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, expected %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(actual.pixel(x, y), 8, 16, QLatin1Char('0'))
                                     .arg(expected.pixel(x, y), 8, 16, QLatin1Char('0'))));
            }
        }
    }
}

// A screen whose reads always fail, as when the window system refuses the request.
class UnreadableScreen : public ScreenSource
{
public:
    // Larger than the 6 x 4 copy asked of it, so the copy fails through read() and not because
    // clipping left nothing.
    QRect geometry() override { return QRect(0, 0, 8, 8); }
    bool read(const QRect &, QImage &, QPoint) override { return false; }
};

} // namespace

class BitBltTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this after every test function and data row, also after a failed one, so no
    // screen carries over into the next.
    void cleanup() { installScreenSource(nullptr); }

    void clipsToBothSurfaces_data();
    void clipsToBothSurfaces();
    void copiesWithinOnePicture_data();
    void copiesWithinOnePicture();
    void convertsOtherFormats();
    void refusesWhatItCannotCopy();
    void keepsTargetWhenTheScreenCannotBeRead();
    void desktopHandles();
};

void BitBltTest::clipsToBothSurfaces_data()
{
    QTest::addColumn<bool>("fromScreen");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("sourceX");
    QTest::addColumn<int>("sourceY");

    struct Case
    {
        const char *name;
        int x, y, width, height, sourceX, sourceY;
    };
    // The source is 7 x 5 pixels, the target 6 x 4.
    const Case cases[] = {
        { "inside both", 1, 1, 3, 2, 2, 1 },
        { "exactly the target", 0, 0, 6, 4, 1, 1 },
        { "past the target's left edge", -2, 1, 4, 2, 0, 0 },
        { "past the target's right edge", 4, 1, 5, 2, 0, 0 },
        { "past the target's top edge", 1, -2, 3, 4, 0, 0 },
        { "past the target's bottom edge", 1, 3, 3, 5, 0, 0 },
        { "negative source x", 0, 0, 4, 3, -2, 0 },
        { "negative source y", 0, 0, 3, 4, 0, -3 },
        { "past the source's right edge", 0, 0, 5, 2, 4, 0 },
        { "past the source's bottom edge", 0, 0, 2, 4, 0, 3 },
        { "wholly right of the target", 10, 1, 3, 3, 0, 0 },
        { "wholly above the target", 0, -10, 3, 3, 0, 0 },
        { "wholly right of the source", 0, 0, 3, 3, 20, 0 },
        { "wholly above and left of the source", 0, 0, 3, 3, -5, -5 },
        { "larger than both", -3, -3, 100, 100, -1, -2 },
        { "zero width", 0, 0, 0, 3, 0, 0 },
        { "zero height", 0, 0, 3, 0, 0, 0 },
        { "negative width", 3, 0, -3, 3, 0, 0 },
        { "negative height", 0, 3, 3, -3, 0, 0 },
        { "huge size at the origin", 0, 0, INT_MAX, INT_MAX, 0, 0 },
        { "huge span around both", -1000000000, -1000000000, 2000000000, 2000000000, -1000000001,
            -1000000000 },
        { "huge position", INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MIN, INT_MIN },
    };
    // Each of the 22 cases runs with both kinds of source, 44 rows in all, since clipping must not
    // depend on where the pixels come from.
    for (const bool fromScreen : { false, true }) {
        for (const Case &c : cases) {
            QTest::addRow("%s: %s", fromScreen ? "screen" : "memory", c.name)
                << fromScreen << c.x << c.y << c.width << c.height << c.sourceX << c.sourceY;
        }
    }
}

void BitBltTest::clipsToBothSurfaces()
{
    QFETCH(bool, fromScreen);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, sourceX);
    QFETCH(int, sourceY);

    const QImage sourceImage = numberedImage(7, 5);
    QImage memorySource = sourceImage;
    ImageSurface memory(&memorySource);
    HDC source = &memory;
    if (fromScreen) {
        // The source must be installed before GetDC is called, as the handle is meant to stand for
        // this picture.
        installScreenSource(std::make_unique<ImageScreenSource>(sourceImage));
        source = GetDC(GetDesktopWindow());
        QVERIFY(source);
    }

    QImage targetImage = filledImage(6, 4);
    QList<QRect> written;
    // A list rather than a flag, so that a second report or a rectangle larger than the clipped
    // one fails the test.
    ImageSurface target(&targetImage, [&written](const QRect &area) { written.append(area); });

    QRect changed;
    // Worked out before the copy, while the target is still plain background. For "larger than
    // both", source column tx + 2 and row ty + 1 lie behind a pixel, so columns 0 to 4 of all four
    // rows change.
    const QImage expected
        = expectedCopy(sourceImage, targetImage, x, y, width, height, sourceX, sourceY, &changed);

    const bool copied = BitBlt(&target, x, y, width, height, source, sourceX, sourceY, SRCCOPY);

    comparePixels(targetImage, expected);
    // A copy that clipping leaves empty must return false and report no area; any other must
    // report exactly the changed rectangle, once.
    QCOMPARE(copied, !changed.isEmpty());
    QCOMPARE(written, changed.isEmpty() ? QList<QRect>() : QList<QRect> { changed });
    // The source is never written.
    comparePixels(memorySource, sourceImage);
}

void BitBltTest::copiesWithinOnePicture_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPoint>("from");

    // The 5 x 3 block fits the 7 x 5 picture in every row, so overlap is tested without clipping.
    // Each direction matters: a loop order that suits a move to the left would smear a move to the
    // right.
    QTest::newRow("right") << QPoint(2, 1) << QPoint(1, 1);
    QTest::newRow("left") << QPoint(0, 1) << QPoint(1, 1);
    QTest::newRow("down") << QPoint(1, 2) << QPoint(1, 1);
    QTest::newRow("up") << QPoint(1, 0) << QPoint(1, 1);
    QTest::newRow("down and right") << QPoint(2, 2) << QPoint(0, 0);
}

void BitBltTest::copiesWithinOnePicture()
{
    QFETCH(QPoint, to);
    QFETCH(QPoint, from);

    // Overlapping copies inside one picture must read each pixel before it is overwritten.
    QImage image = numberedImage(7, 5);
    QRect changed;
    const QImage expected
        = expectedCopy(image, image, to.x(), to.y(), 5, 3, from.x(), from.y(), &changed);
    ImageSurface surface(&image);
    QVERIFY(BitBlt(&surface, to.x(), to.y(), 5, 3, &surface, from.x(), from.y(), SRCCOPY));
    comparePixels(image, expected);
}

void BitBltTest::convertsOtherFormats()
{
    // RGB888 takes three bytes a pixel and RGB32 four, so copying raw rows would give wrong
    // colours. The conversion loses nothing, as both hold eight bits a channel.
    const QImage sourceImage = numberedImage(7, 5).convertToFormat(QImage::Format_RGB888);
    QImage sourceCopy = sourceImage;
    QImage targetImage = filledImage(6, 4);
    ImageSurface source(&sourceCopy);
    ImageSurface target(&targetImage);
    QVERIFY(BitBlt(&target, 1, 1, 4, 2, &source, 2, 2, SRCCOPY));
    // Required by expectedCopy, but not looked at here.
    QRect changed;
    comparePixels(targetImage,
        expectedCopy(sourceImage.convertToFormat(QImage::Format_RGB32), filledImage(6, 4), 1, 1, 4,
            2, 2, 2, &changed));
}

void BitBltTest::refusesWhatItCannotCopy()
{
    QImage sourceImage = numberedImage(7, 5);
    QImage targetImage = filledImage(6, 4);
    QImage nullImage;
    ImageSurface source(&sourceImage);
    ImageSurface target(&targetImage);
    ImageSurface empty(&nullImage);
    installScreenSource(std::make_unique<ImageScreenSource>(sourceImage));
    const HDC screen = GetDC(GetDesktopWindow());

    constexpr std::uint32_t sourcePaint = 0x00EE0086; // SRCPAINT, an OR of source and target
    // Apart from the operation, this call is a valid copy, so only the operation code can be the
    // reason for the refusal. The calls below likewise vary one handle at a time.
    QVERIFY(!BitBlt(&target, 0, 0, 3, 3, &source, 0, 0, sourcePaint));
    QVERIFY(!BitBlt(nullptr, 0, 0, 3, 3, &source, 0, 0, SRCCOPY));
    QVERIFY(!BitBlt(&target, 0, 0, 3, 3, nullptr, 0, 0, SRCCOPY));
    // The screen is read, never written.
    QVERIFY(!BitBlt(screen, 0, 0, 3, 3, &source, 0, 0, SRCCOPY));
    QVERIFY(!BitBlt(&empty, 0, 0, 3, 3, &source, 0, 0, SRCCOPY));
    QVERIFY(!BitBlt(&target, 0, 0, 3, 3, &empty, 0, 0, SRCCOPY));
    // A refusal must come before any pixel is written, on either side.
    comparePixels(targetImage, filledImage(6, 4));
    comparePixels(sourceImage, numberedImage(7, 5));
}

void BitBltTest::keepsTargetWhenTheScreenCannotBeRead()
{
    installScreenSource(std::make_unique<UnreadableScreen>());
    QImage targetImage = filledImage(6, 4);
    bool told = false;
    ImageSurface target(&targetImage, [&told](const QRect &) { told = true; });
    // The rectangle covers the whole target and lies inside the screen, so the failed read alone
    // decides the result; the target must then not be told of a change.
    QVERIFY(!BitBlt(&target, 0, 0, 6, 4, GetDC(GetDesktopWindow()), 0, 0, SRCCOPY));
    comparePixels(targetImage, filledImage(6, 4));
    QVERIFY(!told);
}

void BitBltTest::desktopHandles()
{
    installScreenSource(std::make_unique<ImageScreenSource>(numberedImage(37, 23)));
    const HWND desktop = GetDesktopWindow();
    QVERIFY(desktop.value != 0);
    QCOMPARE(GetDesktopWindow().value, desktop.value);

    // Starts at -1 so that a field left unset cannot pass for the expected 0.
    RECT rect { -1, -1, -1, -1 };
    QVERIFY(GetWindowRect(desktop, &rect));
    QCOMPARE(rect.left, 0);
    QCOMPARE(rect.top, 0);
    // Right and bottom are exclusive, 0 + 37 and 0 + 23, unlike QRect::right(), which would give
    // 36.
    QCOMPARE(rect.right, 37);
    QCOMPARE(rect.bottom, 23);

    const HWND other { desktop.value + 1 };
    QVERIFY(!GetWindowRect(other, &rect));
    QVERIFY(!GetWindowRect(desktop, nullptr));
    QCOMPARE(GetDC(other), nullptr);

    const HDC screen = GetDC(desktop);
    QVERIFY(screen);
    QCOMPARE(screen->bounds(), QRect(0, 0, 37, 23));
    // With no image to write to, the screen can serve as a source but not as a target.
    QCOMPARE(screen->writableImage(), nullptr);
    QCOMPARE(ReleaseDC(desktop, screen), 1);
    QCOMPARE(ReleaseDC(other, screen), 0);
}

QTEST_GUILESS_MAIN(BitBltTest)
#include "bitblt_test.moc"
