#pragma once

#include <QByteArray>
#include <QList>

// The program's background clipboard servers as the system lists them: the processes whose first
// argument is the server's hidden option and whose environment names this display. The tests
// and the memory benchmark look at them from outside, through /proc.
class ClipboardServers
{
public:
    // The servers of the display in $DISPLAY, by process id.
    static QList<qint64> onThisDisplay();
    // Whether process `pid` still runs (a zombie has no command line left, and counts as ended).
    static bool running(qint64 pid);
    // Its resident memory and its peak, as the "VmRSS" and "VmHWM" lines of its status.
    static QList<QByteArray> memory(qint64 pid);
};
