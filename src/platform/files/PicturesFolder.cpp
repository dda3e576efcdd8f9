/*
 * Picks a starting folder, falling back to home when the pictures location is empty or not an
 * existing directory.
 */
#include "platform/files/PicturesFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

QString PicturesFolder::path()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}

} // namespace platform
