/*
 * Routes the platform's save dialog to the stored answer while the object lives; the handler
 * captures this, so the destructor has to remove it.
 */
#include "ScriptedDialog.h"

using Outcome = platform::SaveDialogAnswer::Outcome;

ScriptedDialog::ScriptedDialog()
{
    platform::setSaveDialogHandler([this](const platform::SaveDialogRequest &request) {
        requests.append(request);
        if (whileShown)
            whileShown();
        // Read after whileShown has run, so that callback can still change the answer.
        return answer;
    });
}

ScriptedDialog::~ScriptedDialog() { platform::setSaveDialogHandler({}); }

void ScriptedDialog::accept(const QString &fileName)
{
    answer = { Outcome::Accepted, fileName, {} };
}

void ScriptedDialog::cancel() { answer = { Outcome::Cancelled, {}, {} }; }

void ScriptedDialog::fail(const QString &text) { answer = { Outcome::Failed, {}, text }; }
