#include "resources/Resources.h"

#include <QColor>
#include <QImage>
#include <QSet>
#include <QTest>

namespace {

// The distinct colours of a picture, alpha included, so that "None" counts as its own colour.
QSet<QRgb> coloursOf(const QImage &picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = argb.pixel(x, y);
            // Every fully transparent pixel is the same mask colour, whatever its RGB.
            colours.insert(qAlpha(pixel) == 0 ? 0 : pixel);
        }
    }
    return colours;
}

QString describe(QRgb pixel)
{
    return QStringLiteral("#%1%2")
        .arg(qAlpha(pixel), 2, 16, QLatin1Char('0'))
        .arg(pixel & 0xffffffu, 6, 16, QLatin1Char('0'));
}

} // namespace

class ResourcesTest : public QObject
{
    Q_OBJECT

private slots:
    void pictureShape_data();
    void pictureShape();
    void iconUsesClassicPalette();
    void exitIsUniformDarkBlue();
    void pictureContains_data();
    void pictureContains();
    void pixelColour_data();
    void pixelColour();
    void themeIcon_data();
    void themeIcon();
};

void ResourcesTest::pictureShape_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("maxOpaqueColours");
    QTest::addColumn<bool>("hasTransparency");

    QTest::newRow("program icon") << QString::fromLatin1(Resources::programIcon) << QSize(32, 32)
                                  << 16 << true;
    QTest::newRow("start") << QString::fromLatin1(Resources::startPicture) << QSize(16, 17) << 16
                           << false;
    QTest::newRow("save") << QString::fromLatin1(Resources::savePicture) << QSize(15, 15) << 16
                          << false;
    QTest::newRow("copy") << QString::fromLatin1(Resources::copyPicture) << QSize(15, 15) << 16
                          << false;
    QTest::newRow("exit") << QString::fromLatin1(Resources::exitPicture) << QSize(8, 8) << 1
                          << false;
}

// Each picture is found under its resource path, has its size, stays within its colours and has
// a mask only where one is meant: the button pictures are drawn on their own background.
void ResourcesTest::pictureShape()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(int, maxOpaqueColours);
    QFETCH(bool, hasTransparency);

    const QImage picture(path);
    QVERIFY2(!picture.isNull(), qPrintable(QStringLiteral("%1 does not load").arg(path)));
    QCOMPARE(picture.size(), size);

    QSet<QRgb> colours = coloursOf(picture);
    const bool transparent = colours.remove(0);
    QCOMPARE(transparent, hasTransparency);
    QVERIFY2(colours.size() <= maxOpaqueColours,
        qPrintable(QStringLiteral("%1 colours, at most %2 allowed")
                       .arg(colours.size())
                       .arg(maxOpaqueColours)));

    // A picture is either fully opaque or fully transparent at each pixel: the mask of an
    // XPM has no partial alpha, and a partial value would mean a broken colour entry.
    for (const QRgb colour : std::as_const(colours))
        QCOMPARE(qAlpha(colour), 255);
}

// The icon keeps to the sixteen colours every old display could show.
void ResourcesTest::iconUsesClassicPalette()
{
    static constexpr QRgb classic[] = {
        0xff000000,
        0xff800000,
        0xff008000,
        0xff808000,
        0xff000080,
        0xff800080,
        0xff008080,
        0xffc0c0c0,
        0xff808080,
        0xffff0000,
        0xff00ff00,
        0xffffff00,
        0xff0000ff,
        0xffff00ff,
        0xff00ffff,
        0xffffffff,
    };
    const QSet<QRgb> allowed(std::begin(classic), std::end(classic));
    QSet<QRgb> colours = coloursOf(QImage(QString::fromLatin1(Resources::programIcon)));
    colours.remove(0);
    QVERIFY(!colours.isEmpty());
    for (const QRgb colour : std::as_const(colours))
        QVERIFY2(allowed.contains(colour),
            qPrintable(describe(colour) + QStringLiteral(" is not a classic colour")));
}

void ResourcesTest::exitIsUniformDarkBlue()
{
    const QSet<QRgb> colours = coloursOf(QImage(QString::fromLatin1(Resources::exitPicture)));
    QCOMPARE(colours, QSet<QRgb>({ qRgb(0, 0, 132) }));
}

void ResourcesTest::pictureContains_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QRgb>("colour");

    QTest::newRow("save: olive disk")
        << QString::fromLatin1(Resources::savePicture) << qRgb(128, 128, 0);
    QTest::newRow("save: black outline")
        << QString::fromLatin1(Resources::savePicture) << qRgb(0, 0, 0);
    QTest::newRow("copy: blue front sheet")
        << QString::fromLatin1(Resources::copyPicture) << qRgb(0, 0, 191);
    QTest::newRow("copy: black back sheet")
        << QString::fromLatin1(Resources::copyPicture) << qRgb(0, 0, 0);
    QTest::newRow("start: black marks")
        << QString::fromLatin1(Resources::startPicture) << qRgb(0, 0, 0);
    QTest::newRow("icon: blue handles")
        << QString::fromLatin1(Resources::programIcon) << qRgb(0, 0, 255);
    QTest::newRow("icon: yellow squares")
        << QString::fromLatin1(Resources::programIcon) << qRgb(255, 255, 0);
}

void ResourcesTest::pictureContains()
{
    QFETCH(QString, path);
    QFETCH(QRgb, colour);

    QVERIFY2(coloursOf(QImage(path)).contains(colour),
        qPrintable(QStringLiteral("%1 has no %2").arg(path, describe(colour))));
}

void ResourcesTest::pixelColour_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRgb>("colour");

    // The button pictures sit on the light grey of the buttons they are drawn on.
    constexpr QRgb lightGrey = qRgb(192, 192, 192);
    QTest::newRow("start: background")
        << QString::fromLatin1(Resources::startPicture) << QPoint(0, 0) << lightGrey;
    QTest::newRow("save: cut corner")
        << QString::fromLatin1(Resources::savePicture) << QPoint(14, 0) << lightGrey;
    QTest::newRow("copy: background")
        << QString::fromLatin1(Resources::copyPicture) << QPoint(0, 14) << lightGrey;
    // The icon's corners lie outside the sheet, so the desktop shows through them.
    QTest::newRow("icon: upper left")
        << QString::fromLatin1(Resources::programIcon) << QPoint(0, 0) << QRgb(0);
    QTest::newRow("icon: lower left")
        << QString::fromLatin1(Resources::programIcon) << QPoint(0, 31) << QRgb(0);
    QTest::newRow("icon: upper right")
        << QString::fromLatin1(Resources::programIcon) << QPoint(31, 0) << QRgb(0);
}

void ResourcesTest::pixelColour()
{
    QFETCH(QString, path);
    QFETCH(QPoint, point);
    QFETCH(QRgb, colour);

    const QRgb pixel = QImage(path).convertToFormat(QImage::Format_ARGB32).pixel(point);
    QCOMPARE(describe(qAlpha(pixel) == 0 ? 0 : pixel), describe(colour));
}

void ResourcesTest::themeIcon_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");

    const QStringList files = Resources::windowIconFiles();
    QCOMPARE(files.size(), int(std::size(Resources::iconSizes)));
    for (qsizetype i = 0; i < files.size(); ++i) {
        const int size = Resources::iconSizes[i];
        QTest::newRow(qPrintable(QStringLiteral("%1 px").arg(size))) << files.at(i) << size;
    }
}

// Each size of the program icon made from its drawing is square, has its size, lets the desktop
// show through outside the sheet, and shows the sheet's yellow and the handles' blue.
void ResourcesTest::themeIcon()
{
    QFETCH(QString, path);
    QFETCH(int, size);

    const QImage icon = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!icon.isNull(), qPrintable(QStringLiteral("%1 does not load").arg(path)));
    QCOMPARE(icon.size(), QSize(size, size));
    QCOMPARE(qAlpha(icon.pixel(size - 1, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    bool yellow = false;
    bool blue = false;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QColor colour = QColor::fromRgba(icon.pixel(x, y));
            if (colour.alpha() < 255)
                continue;
            yellow |= colour.red() > 230 && colour.green() > 200 && colour.blue() < 120;
            blue |= colour.blue() > 200 && colour.red() < 80 && colour.green() < 140;
        }
    }
    QVERIFY(yellow);
    QVERIFY(blue);
}

QTEST_GUILESS_MAIN(ResourcesTest)
#include "resources_test.moc"
