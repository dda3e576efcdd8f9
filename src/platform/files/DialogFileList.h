#pragma once

#include <QIdentityProxyModel>

namespace platform {

// The save dialog's list of files as the program's locale writes it. Qt's file system model
// writes the modification dates in the system's locale, so a Chinese dialog showed English
// dates wherever the environment is not Chinese (C.UTF-8, say); this list writes them in the
// program's default locale, as the rest of the dialog reads. Everything else passes through.
class DialogFileList : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

} // namespace platform
