// Starts the program's background clipboard server for a 3840 x 2160 picture, as the program
// does when it ends with a copied picture and no clipboard manager takes it, and prints the
// server's memory: once it owns the clipboard, and after a paste of the picture as PNG (xclip),
// which makes it encode the picture. Then takes the clipboard and waits for the server to end.
//
//   tests/support/with-display -- build/bench/clipboard_server_bench
//
// It needs an X display (with-display makes a private one) and xclip.

#include "platform/ClipboardServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>

namespace {

QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The server of this display, if one runs.
qint64 findServer()
{
    const QByteArray display = "DISPLAY=" + qgetenv("DISPLAY");
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        const QList<QByteArray> arguments
            = readAll(QStringLiteral("/proc/%1/cmdline").arg(pid)).split('\0');
        if (arguments.size() >= 2 && arguments[1] == platform::ClipboardServer::option
            && readAll(QStringLiteral("/proc/%1/environ").arg(pid)).split('\0').contains(display))
            return pid;
    }
    return 0;
}

void printMemory(const char *when, qint64 pid)
{
    QByteArray figures;
    for (const QByteArray &line : readAll(QStringLiteral("/proc/%1/status").arg(pid)).split('\n')) {
        if (line.startsWith("VmRSS") || line.startsWith("VmHWM"))
            figures += line.simplified() + "  ";
    }
    std::printf("%-28s %s\n", when, figures.constData());
}

} // namespace

int main(int argc, char **argv)
{
    // The server is the program itself; this benchmark starts it as the program would.
    if (platform::ClipboardServer::isRequested(argc, argv))
        return platform::ClipboardServer::run(argc, argv);
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
    QGuiApplication application(argc, argv);

    QImage picture(3840, 2160, QImage::Format_RGB32);
    QRandomGenerator random(4711);
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = (x / 64 + y / 64) % 2 ? qRgb(x % 256, y % 256, 128) : random.generate();
    }
    QElapsedTimer timer;
    timer.start();
    if (!platform::ClipboardServer::start(picture, 20000)) {
        std::fprintf(stderr, "clipboard_server_bench: the server did not take the clipboard\n");
        return 1;
    }
    std::printf("picture                      3840 x 2160, %lld bytes of pixels\n",
        static_cast<long long>(picture.sizeInBytes()));
    std::printf("started and owning after     %.0f ms\n", double(timer.nsecsElapsed()) / 1e6);
    const qint64 server = findServer();
    if (server == 0) {
        std::fprintf(stderr, "clipboard_server_bench: no server process found\n");
        return 1;
    }
    printMemory("serving, before a paste", server);

    QProcess paste;
    timer.restart();
    paste.start(QStringLiteral("xclip"),
        { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
            QStringLiteral("-t"), QStringLiteral("image/png") });
    paste.waitForFinished(60000);
    const QByteArray png = paste.readAllStandardOutput();
    std::printf("pasted as PNG                %lld bytes in %.0f ms, %s\n",
        static_cast<long long>(png.size()), double(timer.nsecsElapsed()) / 1e6,
        QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32) == picture
            ? "exact"
            : "DIFFERENT");
    printMemory("serving, after the paste", server);

    // Another program takes the clipboard, as xclip does.
    QProcess taker;
    taker.start(QStringLiteral("xclip"),
        { QStringLiteral("-i"), QStringLiteral("-selection"), QStringLiteral("clipboard") });
    taker.write("taken");
    taker.closeWriteChannel();
    const QDeadlineTimer deadline(20000);
    while (QFile::exists(QStringLiteral("/proc/%1").arg(server)) && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    const bool ended = !QFile::exists(QStringLiteral("/proc/%1/cmdline").arg(server))
        || readAll(QStringLiteral("/proc/%1/cmdline").arg(server)).isEmpty();
    std::printf(
        "after the clipboard is taken %s\n", ended ? "the server has ended" : "STILL RUNNING");
    return ended ? 0 : 1;
}
