#include "forms/CommonDialog.h"

#include "platform/files/SaveDialog.h"

namespace forms {

namespace {
    // The number under which the dialog component reports a failure of its own.
    constexpr int dialogFailure = 32758;
} // namespace

platform::PlatformError CommonDialog::showSave()
{
    const platform::SaveDialogAnswer answer
        = platform::showSaveDialog({ m_title, m_filter, m_fileName });
    switch (answer.outcome) {
    case platform::SaveDialogAnswer::Outcome::Accepted:
        m_fileName = answer.fileName;
        return {};
    case platform::SaveDialogAnswer::Outcome::Cancelled:
        if (m_cancelError)
            return { cdlCancel, QStringLiteral("Cancel was selected.") };
        return {};
    case platform::SaveDialogAnswer::Outcome::Failed:
        break;
    }
    return { dialogFailure, answer.errorText };
}

} // namespace forms
