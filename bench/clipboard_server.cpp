// Starts the program's background clipboard server for a 3840 x 2160 picture, as the program
// does when it ends with a copied picture and no clipboard manager takes it, and prints the
// server's memory: once it owns the clipboard, and after a paste of the picture as PNG (xclip),
// which makes it encode the picture. Then takes the clipboard and waits for the server to end.
//
//   tests/support/with-display -- build/bench/clipboard_server_bench
//
// It needs an X display (with-display makes a private one) and xclip.

#include "platform/clipboard/ClipboardServer.h"
#include "support/ClipboardServers.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>

namespace {

void printMemory(const char *when, qint64 pid)
{
    std::printf("%-28s %s\n", when, ClipboardServers::memory(pid).join("  ").constData());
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
    if (platform::ClipboardServer::start(picture, 20000).failed()) {
        std::fprintf(stderr, "clipboard_server_bench: the server did not take the clipboard\n");
        return 1;
    }
    std::printf("picture                      3840 x 2160, %lld bytes of pixels\n",
        static_cast<long long>(picture.sizeInBytes()));
    std::printf("started and owning after     %.0f ms\n", double(timer.nsecsElapsed()) / 1e6);
    const QList<qint64> servers = ClipboardServers::onThisDisplay();
    const qint64 server = servers.isEmpty() ? 0 : servers.constFirst();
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
    const bool ended = !ClipboardServers::running(server);
    std::printf(
        "after the clipboard is taken %s\n", ended ? "the server has ended" : "STILL RUNNING");
    return ended ? 0 : 1;
}
