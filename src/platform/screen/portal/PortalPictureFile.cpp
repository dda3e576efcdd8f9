#include "platform/screen/portal/PortalPictureFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <utility>

namespace platform {

namespace {

    // File times come from a clock that the kernel reads only once a tick, so a file made right
    // after the request may carry a time a few milliseconds before it.
    constexpr std::int64_t clockTickNs = 50'000'000;

    std::int64_t nanoseconds(const statx_timestamp &time)
    {
        return std::int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
    }

    // Closes the descriptor however the load ends.
    struct Descriptor
    {
        int fd;
        ~Descriptor()
        {
            if (fd >= 0)
                ::close(fd);
        }
    };

} // namespace

PortalPictureFile::PortalPictureFile(QString path, std::int64_t requestedAtNs)
    : m_path(std::move(path))
    , m_requestedAtNs(requestedAtNs)
{
}

std::int64_t PortalPictureFile::requestTime()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

QImage PortalPictureFile::load()
{
    m_loaded = false;
    const QByteArray name = QFile::encodeName(m_path);
    const Descriptor file { ::open(
        name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) };
    if (file.fd < 0) {
        m_failure = errno == ELOOP
            ? QStringLiteral("桌面门户交出的截图 %1 是一个链接，没有读取。").arg(m_path)
            : QStringLiteral("无法打开桌面门户交出的截图 %1。").arg(m_path);
        return {};
    }
    // What the descriptor holds decides, not what the name showed a moment before.
    struct statx facts
    {
    };
    if (statx(file.fd, "", AT_EMPTY_PATH,
            STATX_TYPE | STATX_UID | STATX_SIZE | STATX_INO | STATX_BTIME | STATX_CTIME, &facts)
        != 0) {
        m_failure = QStringLiteral("无法读取桌面门户交出的截图 %1。").arg(m_path);
        return {};
    }
    if (!S_ISREG(facts.stx_mode) || facts.stx_uid != ::geteuid()) {
        m_failure
            = QStringLiteral("桌面门户交出的 %1 不是本用户的普通文件，没有读取。").arg(m_path);
        return {};
    }
    if (std::int64_t(facts.stx_size) > mostBytes) {
        m_failure
            = QStringLiteral("桌面门户交出的截图 %1 大得不像一张截图，没有读取。").arg(m_path);
        return {};
    }
    QByteArray bytes;
    bytes.reserve(qsizetype(facts.stx_size));
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(file.fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || bytes.size() + got > mostBytes)
            break;
        bytes.append(chunk, got);
    }
    QImage image = QImage::fromData(bytes);
    if (image.isNull()) {
        m_failure = QStringLiteral("无法读取桌面门户交出的截图 %1。").arg(m_path);
        return {};
    }
    // Where the file system keeps no birth time, the last change of the file's own record
    // stands in for it: it is no earlier than the birth.
    const std::int64_t made = (facts.stx_mask & STATX_BTIME) ? nanoseconds(facts.stx_btime)
                                                             : nanoseconds(facts.stx_ctime);
    m_madeAfterRequest = made + clockTickNs >= m_requestedAtNs;
    m_device = (std::uint64_t(facts.stx_dev_major) << 32) | facts.stx_dev_minor;
    m_inode = facts.stx_ino;
    m_loaded = true;
    return image;
}

bool PortalPictureFile::removeIfMadeForTheRequest()
{
    if (!m_loaded || !m_madeAfterRequest)
        return false;
    // The name must still lead, without a link, to the very file that was loaded.
    const QByteArray name = QFile::encodeName(m_path);
    struct statx now
    {
    };
    if (statx(AT_FDCWD, name.constData(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_UID | STATX_INO,
            &now)
        != 0)
        return false;
    const std::uint64_t device = (std::uint64_t(now.stx_dev_major) << 32) | now.stx_dev_minor;
    if (!S_ISREG(now.stx_mode) || now.stx_uid != ::geteuid() || device != m_device
        || now.stx_ino != m_inode)
        return false;
    return ::unlink(name.constData()) == 0;
}

} // namespace platform
