#pragma once

#include <QString>

#include <functional>

namespace platform {

// What the program asks of the save-file dialog.
struct SaveDialogRequest
{
    QString title;
    // Entries as "description|pattern|description|pattern|..."; converted for Qt by filterText.
    QString filter;
    // The name shown in the name field when the dialog opens.
    QString fileName;
};

struct SaveDialogAnswer
{
    enum class Outcome { Accepted, Cancelled, Failed };
    Outcome outcome = Outcome::Cancelled;
    // The chosen path exactly as the dialog returned it (Accepted only).
    QString fileName;
    // The system's description of the failure (Failed only).
    QString errorText;
};

// Shows the modal save-file dialog and waits for the user. Tests replace the dialog with a
// scripted answer through setSaveDialogHandler.
SaveDialogAnswer showSaveDialog(const SaveDialogRequest &request);

using SaveDialogHandler = std::function<SaveDialogAnswer(const SaveDialogRequest &)>;
// Installs a handler that answers instead of the real dialog; an empty handler restores it.
void setSaveDialogHandler(SaveDialogHandler handler);

} // namespace platform
