#include "platform/files/PictureStream.h"

#include <QBuffer>
#include <QImageWriter>

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace platform {

namespace {

    // A reader that has closed its end of a pipe would otherwise end the program with SIGPIPE
    // in the middle of the write; ignored, the write fails with EPIPE, which is reported like
    // any other failure. The disposition is put back afterwards.
    class PipeSignalIgnored
    {
    public:
        PipeSignalIgnored()
        {
            struct sigaction ignore
            {
            };
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            sigaction(SIGPIPE, &ignore, &m_previous);
        }
        ~PipeSignalIgnored() { sigaction(SIGPIPE, &m_previous, nullptr); }
        PipeSignalIgnored(const PipeSignalIgnored &) = delete;
        PipeSignalIgnored &operator=(const PipeSignalIgnored &) = delete;

    private:
        struct sigaction m_previous
        {
        };
    };

} // namespace

PlatformError WritePictureStream(const QImage &picture, int fd)
{
    if (picture.isNull())
        return PlatformError::system(EINVAL);
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture))
        return { EINVAL, writer.errorString() };
    const PipeSignalIgnored ignored;
    const char *data = encoded.constData();
    qsizetype left = encoded.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            // A descriptor that its reader left non-blocking takes the rest once it has room.
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd room { fd, POLLOUT, 0 };
                if (poll(&room, 1, -1) >= 0 || errno == EINTR)
                    continue;
            }
            return PlatformError::system(errno);
        }
        data += written;
        left -= written;
    }
    return {};
}

} // namespace platform
