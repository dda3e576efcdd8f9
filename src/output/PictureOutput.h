#pragma once

#include <QImage>
#include <QString>

namespace platform {
struct PlatformError;
}

// Where the command line sends the taken picture: into a file, written by the same code and
// under the same rules as Save (the format the name's extension asks for, an old file replaced
// only by a complete new one where that is safe, nothing partial left behind), or as PNG to
// standard output for a pipe.
class PictureOutput
{
public:
    // The name that stands for standard output.
    static QString standardOutput() { return QStringLiteral("-"); }

    static platform::PlatformError write(const QImage &picture, const QString &target);
};
