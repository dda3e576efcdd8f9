#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reading and writing files and folders in the checks of the tests that save: a file that cannot
// be read has no contents, and a folder lists every entry, hidden and system ones included.
class TestFiles
{
public:
    // The whole file, or nothing where it cannot be read.
    static QByteArray contents(const QString &fileName);
    // Writes `data` as the whole file; whether every byte was written.
    static bool write(const QString &fileName, const QByteArray &data);
    // Every entry of the folder but "." and "..".
    static QStringList entries(const QString &folder);
    // The system's text for an error number, as the program shows it.
    static QString systemText(int number);
};
