#include "platform/clipboard/ClipboardServer.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMimeData>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>

extern char **environ;

namespace platform {

namespace {

    // What goes through the pipe: this header, then the rows without padding.
    struct PictureHeader
    {
        std::array<char, 4> magic { 'K', 'S', 'T', 'V' };
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::int32_t format = 0;
    };

    bool writeAll(int fd, const void *data, std::size_t size)
    {
        const char *at = static_cast<const char *>(data);
        while (size > 0) {
            const ssize_t written = ::write(fd, at, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            at += written;
            size -= static_cast<std::size_t>(written);
        }
        return true;
    }

    bool readAll(int fd, void *data, std::size_t size)
    {
        char *at = static_cast<char *>(data);
        while (size > 0) {
            const ssize_t got = ::read(fd, at, size);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            at += got;
            size -= static_cast<std::size_t>(got);
        }
        return true;
    }

    QImage readPicture(int fd)
    {
        PictureHeader header;
        if (!readAll(fd, &header, sizeof header) || header.magic != PictureHeader().magic
            || header.width <= 0 || header.height <= 0
            || (header.format != QImage::Format_RGB32 && header.format != QImage::Format_ARGB32))
            return {};
        QImage picture(header.width, header.height, static_cast<QImage::Format>(header.format));
        if (picture.isNull())
            return {};
        const std::size_t rowBytes = static_cast<std::size_t>(header.width) * 4;
        for (int y = 0; y < picture.height(); ++y) {
            if (!readAll(fd, picture.scanLine(y), rowBytes))
                return {};
        }
        return picture;
    }

    bool writePicture(int fd, const QImage &picture)
    {
        PictureHeader header;
        header.width = picture.width();
        header.height = picture.height();
        header.format = picture.format();
        if (!writeAll(fd, &header, sizeof header))
            return false;
        const std::size_t rowBytes = static_cast<std::size_t>(picture.width()) * 4;
        for (int y = 0; y < picture.height(); ++y) {
            if (!writeAll(fd, picture.constScanLine(y), rowBytes))
                return false;
        }
        return true;
    }

    // Standard output goes to /dev/null once the starter has heard from the server, so that no
    // pipe or terminal of the starter stays open while the server runs on.
    void detachOutput()
    {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::close(null);
        }
    }

    QByteArray programFile()
    {
        std::array<char, 4096> path {};
        const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
        if (length > 0)
            return QByteArray(path.data(), length);
        return QCoreApplication::applicationFilePath().toLocal8Bit();
    }

    // A pipe from this process to the server, whose ends are closed when it goes unless they
    // were closed before.
    struct Pipe
    {
        int reading = -1;
        int writing = -1;

        Pipe() = default;
        Pipe(const Pipe &) = delete;
        Pipe &operator=(const Pipe &) = delete;
        ~Pipe()
        {
            closeReading();
            closeWriting();
        }

        bool open()
        {
            std::array<int, 2> ends {};
            if (::pipe2(ends.data(), O_CLOEXEC) != 0)
                return false;
            reading = ends[0];
            writing = ends[1];
            return true;
        }
        void closeReading() { closeEnd(reading); }
        void closeWriting() { closeEnd(writing); }

    private:
        static void closeEnd(int &end)
        {
            if (end >= 0)
                ::close(end);
            end = -1;
        }
    };

    // Starts this program as the server: `input` is its standard input, `output` its standard
    // output, its errors go nowhere, and it runs in a session of its own, with no terminal and
    // no signal meant for the starter's process group. The signals the program ignores (a
    // file-size limit's) are the defaults again there.
    PlatformError spawnServer(int input, int output)
    {
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_adddup2(&files, input, STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&files, output, STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGXFSZ);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF);

        const QByteArray file = programFile();
        std::array<char *, 3> arguments { const_cast<char *>(file.constData()),
            const_cast<char *>(ClipboardServer::option), nullptr };
        pid_t server = 0;
        const int spawned = posix_spawn(
            &server, file.constData(), &files, &attributes, arguments.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attributes);
        return spawned == 0 ? PlatformError() : PlatformError::system(spawned);
    }

    // Sends the picture to the server. A server that dies early closes the pipe; the write then
    // fails instead of killing this process.
    bool sendPicture(int fd, const QImage &rows)
    {
        struct sigaction ignore
        {
        };
        struct sigaction previous
        {
        };
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &previous);
        const bool sent = writePicture(fd, rows);
        sigaction(SIGPIPE, &previous, nullptr);
        return sent;
    }

    // Waits at most `timeoutMs` for the server's word that it owns the clipboard.
    bool serverOwnsClipboard(int fd, int timeoutMs)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            pollfd wait { fd, POLLIN, 0 };
            const int left = static_cast<int>(qMax<qint64>(deadline.remainingTime(), 0));
            const int polled = ::poll(&wait, 1, left);
            if (polled < 0 && errno == EINTR)
                continue;
            char answer = 0;
            return polled > 0 && ::read(fd, &answer, 1) == 1 && answer == '1';
        }
        return false;
    }

} // namespace

bool ClipboardServer::isRequested(int argc, char **argv)
{
    // The program starts its server with the picture in a pipe on standard input. The option
    // typed at a terminal, or given with a file or nothing on standard input, is not that
    // start: it is refused like any other argument rather than left waiting for a picture.
    struct stat input
    {
    };
    return argc == 2 && std::strcmp(argv[1], option) == 0 && ::fstat(STDIN_FILENO, &input) == 0
        && S_ISFIFO(input.st_mode);
}

int ClipboardServer::run(int argc, char **argv)
{
    // The whole picture first: the starter waits for nothing else before it can end.
    const QImage picture = readPicture(STDIN_FILENO);
    ::close(STDIN_FILENO);
    if (picture.isNull())
        return 1;
    // Its own X connection: the server serves the X11 clipboard and nothing else.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
    QGuiApplication application(argc, argv);
    QClipboard *clipboard = QGuiApplication::clipboard();
    auto *data = new QMimeData;
    data->setImageData(picture);
    clipboard->setMimeData(data);
    if (!clipboard->ownsClipboard())
        return 1;
    const char ready = '1';
    writeAll(STDOUT_FILENO, &ready, 1);
    detachOutput();
    QObject::connect(
        clipboard, &QClipboard::changed, &application, [clipboard](QClipboard::Mode mode) {
            if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard())
                QCoreApplication::quit();
        });
    return application.exec();
}

PlatformError ClipboardServer::start(const QImage &picture, int timeoutMs)
{
    if (picture.isNull())
        return { EINVAL, QStringLiteral("没有要保留的图片。") };
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return { EINVAL, QStringLiteral("没有可以保留图片的 X 显示。") };
    const QImage rows = picture.format() == QImage::Format_ARGB32
        ? picture
        : picture.convertToFormat(QImage::Format_RGB32);

    Pipe data;
    Pipe ready;
    if (!data.open() || !ready.open())
        return PlatformError::system(errno);
    if (const PlatformError spawned = spawnServer(data.reading, ready.writing); spawned.failed())
        return spawned;
    // The server holds its own ends now; ours would keep the pipes open after it has gone.
    data.closeReading();
    ready.closeWriting();
    if (!sendPicture(data.writing, rows))
        return { EPIPE, QStringLiteral("后台进程没有收下图片。") };
    data.closeWriting();
    if (!serverOwnsClipboard(ready.reading, timeoutMs))
        return { ETIMEDOUT, QStringLiteral("后台进程没有及时接管剪贴板。") };
    return {};
}

} // namespace platform
