#include "platform/files/SaveDialog.h"

#include "platform/files/DialogFileList.h"
#include "platform/files/FilterText.h"
#include "platform/files/PicturesFolder.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

#include <utility>

namespace platform {

namespace {

    SaveDialogHandler &installedHandler()
    {
        static SaveDialogHandler handler;
        return handler;
    }

    // The folder of the last accepted save during this run. Nothing is written to disk: each
    // run starts in the user's pictures folder.
    QString &lastFolder()
    {
        static QString folder;
        return folder;
    }

    // Qt's file dialog keeps its history, its last folder and its layout in the user's
    // configuration folder (QtProject.conf) when it is destroyed, and reads them back when the
    // next one is made. The program keeps no settings, so Qt's user settings are pointed at a
    // place below which nothing can ever be created: writing them fails quietly, and reading
    // finds nothing.
    void keepNoSettings()
    {
        static const bool done = [] {
            const QString nowhere = QStringLiteral("/dev/null/kestrova-keeps-no-settings");
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
            QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
            return true;
        }();
        Q_UNUSED(done);
    }

} // namespace

SaveDialogAnswer showSaveDialog(const SaveDialogRequest &request)
{
    if (const SaveDialogHandler &handler = installedHandler())
        return handler(request);

    SaveDialogAnswer answer;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        answer.outcome = SaveDialogAnswer::Outcome::Failed;
        answer.errorText = QStringLiteral("The save dialog cannot be shown without a running "
                                          "QApplication.");
        return answer;
    }

    keepNoSettings();
    // Qt's own dialog rather than the desktop's, so that it looks and behaves the same on every
    // system, and a typed path followed by Return saves there.
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The program's descriptions already name their patterns; without this Qt would show
    // them a second time.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QString());
    dialog.setNameFilters(filterText(request.filter));
    // The dialog's dates in the program's language; the dialog owns the list.
    dialog.setProxyModel(new DialogFileList(&dialog));
    dialog.setDirectory(lastFolder().isEmpty() ? PicturesFolder::path() : lastFolder());
    dialog.selectFile(request.fileName);

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        answer.outcome = SaveDialogAnswer::Outcome::Cancelled;
        return answer;
    }
    answer.outcome = SaveDialogAnswer::Outcome::Accepted;
    answer.fileName = dialog.selectedFiles().constFirst();
    lastFolder() = QFileInfo(answer.fileName).absolutePath();
    return answer;
}

void setSaveDialogHandler(SaveDialogHandler handler) { installedHandler() = std::move(handler); }

} // namespace platform
