// The screen-copy source on turned and mirrored outputs, inside a headless sway session (run
// through with-display --session sway): for every output transform, the desktop as the source
// reads it equals, pixel for pixel, what grim reads of it.

#include "platform/screen/wayland/WlrScreenCopySource.h"

#include <QImage>
#include <QProcess>
#include <QTest>
#include <QThread>

class ScreenCopyTransformTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void readsWhatGrimReads_data();
    void readsWhatGrimReads();

private:
    static bool sway(const QStringList &arguments);
    static QImage grim();
};

bool ScreenCopyTransformTest::sway(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("swaymsg"), arguments) == 0;
}

QImage ScreenCopyTransformTest::grim()
{
    QProcess process;
    process.start(QStringLiteral("grim"),
        { QStringLiteral("-t"), QStringLiteral("ppm"), QStringLiteral("-") });
    if (!process.waitForFinished(15000) || process.exitCode() != 0)
        return {};
    return QImage::fromData(process.readAllStandardOutput(), "PPM")
        .convertToFormat(QImage::Format_RGB32);
}

void ScreenCopyTransformTest::cleanup()
{
    sway({ QStringLiteral("output"), QStringLiteral("HEADLESS-1"), QStringLiteral("transform"),
        QStringLiteral("normal") });
}

void ScreenCopyTransformTest::readsWhatGrimReads_data()
{
    QTest::addColumn<QString>("transform");
    for (const char *transform :
        { "normal", "90", "180", "270", "flipped", "flipped-90", "flipped-180", "flipped-270" })
        QTest::newRow(transform) << QString::fromLatin1(transform);
}

void ScreenCopyTransformTest::readsWhatGrimReads()
{
    QFETCH(QString, transform);
    QVERIFY(sway({ QStringLiteral("output"), QStringLiteral("HEADLESS-1"),
        QStringLiteral("transform"), transform }));
    platform::WlrScreenCopySource source;
    // sway draws the turned output at its next frame; grim and the source read it once two of
    // grim's reads agree.
    QImage seen;
    QImage previous;
    for (int attempt = 0; attempt < 50; ++attempt) {
        seen = grim();
        if (!seen.isNull() && seen == previous)
            break;
        previous = seen;
        QThread::msleep(100);
    }
    QVERIFY(!seen.isNull());
    const QRect desktop = source.geometry();
    QCOMPARE(desktop.size(), seen.size());
    // Where the turned output leaves a gap in the layout, no output shows anything, and grim
    // leaves it black.
    QImage read(desktop.size(), QImage::Format_RGB32);
    read.fill(Qt::black);
    QVERIFY2(source.read(desktop, read, QPoint(0, 0)), qPrintable(source.failure()));
    if (read != seen) {
        int differing = 0;
        for (int y = 0; y < read.height(); ++y)
            for (int x = 0; x < read.width(); ++x)
                differing += read.pixel(x, y) != seen.pixel(x, y) ? 1 : 0;
        const QString dir = qEnvironmentVariable("KESTROVA_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            read.save(dir + QStringLiteral("/screen-copy-%1-read.png").arg(transform));
            seen.save(dir + QStringLiteral("/screen-copy-%1-grim.png").arg(transform));
        }
        QFAIL(qPrintable(QStringLiteral("%1 of %2 pixels differ from grim's")
                             .arg(differing)
                             .arg(read.width() * read.height())));
    }
}

QTEST_MAIN(ScreenCopyTransformTest)
#include "screen_copy_transform_test.moc"
