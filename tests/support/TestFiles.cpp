/*
 * Wraps file and folder access so that a failed open shows as an empty result or false.
 */
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>

#include <cstring>

QByteArray TestFiles::contents(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TestFiles::write(const QString &fileName, const QByteArray &data)
{
    QFile file(fileName);
    // WriteOnly empties an existing file first; a short write differs from the size and counts as
    // failure.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QStringList TestFiles::entries(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString TestFiles::systemText(int number) { return QString::fromLocal8Bit(std::strerror(number)); }
