#pragma once

#include "platform/files/SaveDialog.h"

#include <QList>
#include <QString>

#include <functional>

// Answers the save dialog instead of a person, with the answer set last, and keeps what the
// program asked of it. The real dialog is back once the object goes.
class ScriptedDialog
{
public:
    ScriptedDialog();
    ~ScriptedDialog();
    ScriptedDialog(const ScriptedDialog &) = delete;
    ScriptedDialog &operator=(const ScriptedDialog &) = delete;

    void accept(const QString &fileName);
    void cancel();
    void fail(const QString &text);

    platform::SaveDialogAnswer answer;
    QList<platform::SaveDialogRequest> requests;
    // Called as the dialog is answered, while the program waits for it.
    std::function<void()> whileShown;
};
