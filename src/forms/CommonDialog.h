#pragma once

#include "platform/windowsystem/PlatformError.h"

#include <QString>

namespace forms {

// The common dialog component: it keeps its properties between uses and shows the system's
// save-file dialog on request.
class CommonDialog
{
public:
    // The error number a cancelled dialog reports while CancelError is on.
    static constexpr int cdlCancel = 32755;

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &name) { m_fileName = name; }
    QString dialogTitle() const { return m_title; }
    void setDialogTitle(const QString &title) { m_title = title; }
    QString filter() const { return m_filter; }
    void setFilter(const QString &filter) { m_filter = filter; }
    bool cancelError() const { return m_cancelError; }
    void setCancelError(bool on) { m_cancelError = on; }

    // Shows the save dialog and waits. An accepted dialog sets FileName to the chosen path and
    // reports number 0; a cancelled one reports cdlCancel when CancelError is on (0 otherwise);
    // a dialog that fails reports a non-zero number with the system's description.
    platform::PlatformError showSave();

private:
    QString m_fileName;
    QString m_title;
    QString m_filter;
    bool m_cancelError = false;
};

} // namespace forms
