#include "platform/files/DialogFileList.h"

#include <QFileSystemModel>
#include <QLocale>

namespace platform {

namespace {

    // The column of the modification date in Qt's file system model.
    constexpr int dateColumn = 3;

} // namespace

QVariant DialogFileList::data(const QModelIndex &index, int role) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (role != Qt::DisplayRole || index.column() != dateColumn || !files)
        return QIdentityProxyModel::data(index, role);
    return QLocale().toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
}

} // namespace platform
