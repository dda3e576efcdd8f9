#include "platform/files/FileOutput.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

    // A file larger than the process may write fails half-way with EFBIG; knowing that before
    // the first byte keeps an old file whole.
    bool beyondFileSizeLimit(qint64 size)
    {
        rlimit limit {};
        return getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
            && static_cast<rlim_t>(size) > limit.rlim_cur;
    }

    // A short name that fits in any folder whatever the length of the name saved.
    QByteArray temporaryName(const QByteArray &folder)
    {
        const quint64 token = QRandomGenerator::global()->generate64();
        return folder + "/.kestrova-" + QByteArray::number(token, 36);
    }

} // namespace

FileOutput::~FileOutput() { abandon(); }

PlatformError FileOutput::fail(int number)
{
    m_error = PlatformError::system(number);
    return m_error;
}

PlatformError FileOutput::open(const SaveTarget &target, qint64 size)
{
    m_way = target.way;
    m_path = QFile::encodeName(target.path);
    m_size = size;
    m_written = 0;
    m_error = {};
    switch (target.way) {
    case SaveTarget::Way::Refuse:
        m_error = target.refusal;
        return m_error;
    case SaveTarget::Way::Create:
    case SaveTarget::Way::Replace:
        if (beyondFileSizeLimit(size))
            return fail(EFBIG);
        return openTemporary(target);
    case SaveTarget::Way::InPlace:
        return openInPlace(target, size);
    }
    return fail(EINVAL);
}

PlatformError FileOutput::openTemporary(const SaveTarget &target)
{
    const QByteArray folder
        = QFile::encodeName(QFileInfo(QFile::decodeName(m_path)).absolutePath());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = temporaryName(folder);
        // 0666 less the umask: a new file gets the permissions a plain write would give it.
        m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_temporary = name;
            break;
        }
        if (errno != EEXIST)
            return fail(errno);
    }
    if (m_fd < 0)
        return fail(EEXIST);
    if (target.way == SaveTarget::Way::Replace) {
        // The replacement keeps what the user set on the old file: its permission bits and its
        // group (SaveTarget only chose a rename where the user belongs to that group).
        if (fchown(m_fd, static_cast<uid_t>(-1), static_cast<gid_t>(target.group)) != 0
            || fchmod(m_fd, static_cast<mode_t>(target.permissions)) != 0) {
            const int number = errno;
            abandon();
            return fail(number);
        }
    }
    return {};
}

PlatformError FileOutput::openInPlace(const SaveTarget &target, qint64 size)
{
    Q_UNUSED(target);
    if (beyondFileSizeLimit(size))
        return fail(EFBIG);
    m_fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0)
        return fail(errno);
    struct stat opened
    {
    };
    if (fstat(m_fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        const int number = errno != 0 ? errno : EINVAL;
        abandon();
        return fail(number);
    }
    // Room for the whole picture first, without changing the file: a full disk is then said
    // before a byte of the old file is overwritten. A file system that cannot reserve room is
    // written all the same.
    if (size > opened.st_size && fallocate(m_fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0
        && errno != EOPNOTSUPP && errno != ENOSYS) {
        const int number = errno;
        abandon();
        return fail(number);
    }
    return {};
}

PlatformError FileOutput::write(const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            PlatformError failure = fail(errno);
            if (m_way == SaveTarget::Way::InPlace && m_written > 0) {
                // The old file is no longer what it was, and the user needs to know.
                failure.description += QStringLiteral("\n文件已被部分改写。");
            }
            return failure;
        }
        // A short write is followed by one that says why the rest was refused.
        data += written;
        size -= written;
        m_written += written;
    }
    return {};
}

PlatformError FileOutput::commit()
{
    if (m_fd < 0)
        return m_error.failed() ? m_error : fail(EBADF);
    // The file is flushed to the disk before it takes the name, so that a saved picture
    // survives a crash of the machine right afterwards.
    if (m_way == SaveTarget::Way::InPlace && ftruncate(m_fd, m_size) != 0) {
        const int number = errno;
        abandon();
        return fail(number);
    }
    if (fdatasync(m_fd) != 0 && errno != EINVAL) {
        const int number = errno;
        abandon();
        return fail(number);
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        const int number = errno;
        abandon();
        return fail(number);
    }
    if (!m_temporary.isEmpty()) {
        if (rename(m_temporary.constData(), m_path.constData()) != 0) {
            const int number = errno;
            abandon();
            return fail(number);
        }
        m_temporary.clear();
    }
    return {};
}

void FileOutput::abandon()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        unlink(m_temporary.constData());
        m_temporary.clear();
    }
}

} // namespace platform
