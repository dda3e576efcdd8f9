/*
 * Reads /proc afresh on each call and keeps no state, so a process may end between two reads. A
 * file that cannot be opened reads as empty, which counts as no match, not running or no lines.
 */
#include "support/ClipboardServers.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace {

// The program starts its server with this option (checked before anything else in main()).
const QByteArray serverOption = QByteArrayLiteral("--serve-copied-picture");

QByteArray processFile(qint64 pid, const char *name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QList<qint64> ClipboardServers::onThisDisplay()
{
    QList<qint64> found;
    const QByteArray display = "DISPLAY=" + qgetenv("DISPLAY");
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        // Each argument ends in a zero byte: "prog\0--serve-copied-picture\0" splits into three
        // parts, the last one empty.
        const QList<QByteArray> arguments = processFile(pid, "cmdline").split('\0');
        if (arguments.size() < 2 || arguments[1] != serverOption)
            continue;
        // Whole entries are compared, so DISPLAY=:1 does not match DISPLAY=:10.
        if (processFile(pid, "environ").split('\0').contains(display))
            found << pid;
    }
    return found;
}

bool ClipboardServers::running(qint64 pid) { return !processFile(pid, "cmdline").isEmpty(); }

QList<QByteArray> ClipboardServers::memory(qint64 pid)
{
    QList<QByteArray> lines;
    for (const QByteArray &line : processFile(pid, "status").split('\n')) {
        // simplified() turns "VmHWM:\t  512 kB" into "VmHWM: 512 kB".
        if (line.startsWith("VmRSS") || line.startsWith("VmHWM"))
            lines << line.simplified();
    }
    return lines;
}
