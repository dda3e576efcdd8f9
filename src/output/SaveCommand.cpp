#include "output/SaveCommand.h"

#include "forms/CommonDialog.h"
#include "forms/MessageBox.h"
#include "main_window/frmSnap.h"
#include "platform/files/PictureFile.h"
#include "platform/windowsystem/PlatformError.h"
#include "preview/PreviewWindow.h"

QString SaveCommand::dialogTitle() { return QStringLiteral("请输入要保存的文件名"); }

QString SaveCommand::dialogFilter()
{
    // The four types of old, bitmap first, then PNG, which every program reads.
    return QStringLiteral("位图格式 (*.BMP)|*.BMP|TIF格式 (*.TIF)|*.TIF|PCX格式 (*.PCX)|*.PCX|"
                          "WIF格式 (*.WIF)|*.WIF|PNG格式 (*.PNG)|*.PNG");
}

SaveCommand::SaveCommand(frmSnap &main, PreviewWindow &preview)
    : m_main(main)
    , m_preview(preview)
{
}

void SaveCommand::cmdSave_Click()
{
    // The preview goes first, also when the dialog is then cancelled.
    m_preview.close();

    // An empty name each time; the title and the file types are given anew. Nothing else is
    // set, so the dialog adds no extension of its own.
    forms::CommonDialog &dialog = m_main.CD_File;
    dialog.setFileName(QString());
    dialog.setDialogTitle(dialogTitle());
    dialog.setFilter(dialogFilter());

    const platform::PlatformError shown = dialog.showSave();
    if (shown.number == forms::CommonDialog::cdlCancel)
        return;
    if (shown.failed()) {
        showError(shown);
        return;
    }

    // Under exactly the name the dialog returned, in the format its extension names (a bitmap
    // where it names none that Qt writes); the type chosen in the dialog plays no part.
    const platform::PlatformError written
        = platform::SavePicture(m_main.picS.picture(), dialog.fileName());
    if (written.failed())
        showError(written);
}

void SaveCommand::showError(const platform::PlatformError &error)
{
    // The whole text is the system's; the box carries the application's title, an OK button
    // and no icon.
    forms::MsgBox(error.description, forms::vbOKOnly);
}
