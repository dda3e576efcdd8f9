/*
 * Writes a test's picture as a PNG into the screenshot folder, creating that folder on demand;
 * each failure comes back as an empty path without a message.
 */
#include "harness/ScreenshotArchive.h"

#include <QDir>
#include <QRegularExpression>

QString ScreenshotArchive::directory()
{
    const QString configured = qEnvironmentVariable("KESTROVA_SCREENSHOT_DIR");
    if (!configured.isEmpty())
        return configured;
    return QDir::current().filePath(QStringLiteral("screenshots"));
}

QString ScreenshotArchive::save(const QImage &picture, const QString &name)
{
    if (picture.isNull())
        return {};
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]+"));
    QString fileName = name;
    // A whole run of other characters becomes one '-': "a / b" gives "a-b". An existing file of
    // that name is overwritten.
    fileName.replace(unsafe, QStringLiteral("-"));
    if (fileName.isEmpty())
        fileName = QStringLiteral("screenshot");

    const QDir folder(directory());
    if (!folder.mkpath(QStringLiteral(".")))
        return {};
    const QString path = folder.filePath(fileName + QStringLiteral(".png"));
    return picture.save(path, "PNG") ? path : QString();
}
