/*
 * Checks through the application's real clipboard that clearing leaves no format behind and that a
 * stored picture becomes the sole content. Text is put there before each test, so a pass means
 * that Clipboard itself displaced it.
 */
#include "platform/clipboard/Clipboard.h"

#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

using namespace platform;

namespace {

QImage picture(QRgb colour)
{
    QImage image(13, 7, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The formats on the clipboard that stand for a picture.
QStringList imageFormats(const QMimeData *data)
{
    QStringList result;
    for (const QString &format : data->formats()) {
        // Qt offers a QImage under its own name, application/x-qt-image, which lacks the image/
        // prefix.
        if (format.startsWith(QLatin1String("image/"))
            || format == QLatin1String("application/x-qt-image"))
            result.append(format);
    }
    return result;
}

} // namespace

class ClipboardTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void clearRemovesEverything();
    void pictureReplacesText();
    void secondPictureReplacesTheFirst();
};

void ClipboardTest::init()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("text from another program"));
    // If this fails, Qt Test skips the test function, which would otherwise prove nothing about
    // displaced text.
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasText());
}

void ClipboardTest::clearRemovesEverything()
{
    Clipboard::clear();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // No data object and one without formats both count as empty.
    QVERIFY(!data || data->formats().isEmpty());
}

void ClipboardTest::pictureReplacesText()
{
    Clipboard::clear();
    Clipboard::setPicture(picture(qRgb(200, 10, 30)));

    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QVERIFY(data->hasImage());
    QVERIFY(!data->hasText());
    QVERIFY(!data->hasUrls());
    QVERIFY(!data->hasHtml());
    // Equal lists mean no other format remains; the size check below keeps two empty lists from
    // passing.
    QCOMPARE(data->formats(), imageFormats(data));
    QCOMPARE(imageFormats(data).size(), 1);
    QCOMPARE(qvariant_cast<QImage>(data->imageData()), picture(qRgb(200, 10, 30)));
}

void ClipboardTest::secondPictureReplacesTheFirst()
{
    // No clear comes first: setPicture alone must displace the text, then the earlier picture.
    Clipboard::setPicture(picture(qRgb(1, 2, 3)));
    Clipboard::setPicture(picture(qRgb(4, 5, 6)));

    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QVERIFY(!data->hasText());
    QCOMPARE(data->formats(), imageFormats(data));
    QCOMPARE(imageFormats(data).size(), 1);
    QCOMPARE(qvariant_cast<QImage>(data->imageData()), picture(qRgb(4, 5, 6)));
}

QTEST_MAIN(ClipboardTest)
#include "clipboard_test.moc"
