#include "platform/files/SaveTarget.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

    SaveTarget refused(int number, const QString &description)
    {
        SaveTarget target;
        target.way = SaveTarget::Way::Refuse;
        target.refusal = { number, description };
        return target;
    }

    SaveTarget refused(int number)
    {
        SaveTarget target;
        target.way = SaveTarget::Way::Refuse;
        target.refusal = PlatformError::system(number);
        return target;
    }

    // The system has no error text for "this is not a regular file"; the text names the kind
    // of file instead, which is what the user needs to know.
    SaveTarget notRegular(mode_t mode, const QString &fileName)
    {
        if (S_ISDIR(mode))
            return refused(EISDIR);
        QString kind;
        if (S_ISFIFO(mode))
            kind = QStringLiteral("命名管道（FIFO）");
        else if (S_ISCHR(mode))
            kind = QStringLiteral("字符设备");
        else if (S_ISBLK(mode))
            kind = QStringLiteral("块设备");
        else if (S_ISSOCK(mode))
            kind = QStringLiteral("套接字");
        else
            kind = QStringLiteral("特殊文件");
        return refused(EINVAL,
            QStringLiteral("“%1”不是普通文件，而是%2：图片只能保存为普通文件。")
                .arg(fileName, kind));
    }

    bool inMyGroups(gid_t group)
    {
        if (group == getegid())
            return true;
        const int count = getgroups(0, nullptr);
        if (count <= 0)
            return false;
        std::vector<gid_t> groups(static_cast<std::size_t>(count));
        const int got = getgroups(count, groups.data());
        for (int i = 0; i < got; ++i) {
            if (groups[static_cast<std::size_t>(i)] == group)
                return true;
        }
        return false;
    }

    // Whether a new file could be made in the file's folder and renamed over it.
    bool folderTakesNewFiles(const QByteArray &path)
    {
        const QByteArray folder
            = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
        return faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) == 0;
    }

} // namespace

SaveTarget SaveTarget::choose(const QString &fileName)
{
    const QByteArray name = QFile::encodeName(fileName);
    if (name.isEmpty())
        return refused(ENOENT);
    struct stat entry
    {
    };
    if (lstat(name.constData(), &entry) != 0) {
        // No such file: a new one is made, and a missing folder shows when it is.
        if (errno != ENOENT)
            return refused(errno);
        SaveTarget target;
        target.way = Way::Create;
        target.path = fileName;
        return target;
    }

    QByteArray path = name;
    if (S_ISLNK(entry.st_mode)) {
        // The link stays; what it leads to receives the picture. A link to nowhere is refused
        // rather than followed into a new file somewhere the user did not name.
        char *resolved = realpath(name.constData(), nullptr);
        if (!resolved)
            return refused(errno);
        path = resolved;
        std::free(resolved);
    }
    struct stat file
    {
    };
    if (stat(path.constData(), &file) != 0)
        return refused(errno);
    if (!S_ISREG(file.st_mode))
        return notRegular(file.st_mode, fileName);

    // A plain write's own verdict: the system decides whether this user may write the file
    // (permissions, a read-only file system, a running program). O_NONBLOCK keeps the attempt
    // from waiting should the name have become a FIFO meanwhile.
    const int probe = open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (probe < 0)
        return refused(errno);
    struct stat opened
    {
    };
    const bool known = fstat(probe, &opened) == 0;
    close(probe);
    if (!known)
        return refused(EIO);
    if (!S_ISREG(opened.st_mode))
        return notRegular(opened.st_mode, fileName);

    SaveTarget target;
    target.path = QFile::decodeName(path);
    target.permissions = opened.st_mode & 07777;
    target.group = opened.st_gid;
    const bool replaceable = opened.st_nlink == 1 && opened.st_uid == geteuid()
        && inMyGroups(opened.st_gid) && folderTakesNewFiles(path);
    target.way = replaceable ? Way::Replace : Way::InPlace;
    return target;
}

} // namespace platform
