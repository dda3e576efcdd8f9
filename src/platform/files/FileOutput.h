#pragma once

#include "platform/files/SaveTarget.h"
#include "platform/windowsystem/PlatformError.h"

#include <QByteArray>
#include <QtGlobal>

namespace platform {

// Writes one file the way SaveTarget chose, with the system's own reason for every failure.
//
// Create and Replace write a temporary file in the target's folder and rename it over the name
// once it is complete and on the disk; a failure removes it again, so nothing partial is left.
// InPlace first checks that the whole size fits (the file-size limit, room on the disk), so that
// a failure that can be foreseen leaves the old file untouched, then overwrites the file from
// its start and cuts off what remains of the old one.
class FileOutput
{
public:
    FileOutput() = default;
    // Abandons an output that was opened and not committed.
    ~FileOutput();
    FileOutput(const FileOutput &) = delete;
    FileOutput &operator=(const FileOutput &) = delete;

    // Opens the output for exactly `size` bytes.
    PlatformError open(const SaveTarget &target, qint64 size);
    // Writes the next bytes.
    PlatformError write(const char *data, qsizetype size);
    // Puts the finished file in place.
    PlatformError commit();
    // Removes what a failed save wrote, where that is possible.
    void abandon();

private:
    PlatformError fail(int number);
    PlatformError openTemporary(const SaveTarget &target);
    PlatformError openInPlace(const SaveTarget &target, qint64 size);

    SaveTarget::Way m_way = SaveTarget::Way::Refuse;
    QByteArray m_path;
    QByteArray m_temporary;
    qint64 m_size = 0;
    qint64 m_written = 0;
    int m_fd = -1;
    PlatformError m_error;
};

} // namespace platform
