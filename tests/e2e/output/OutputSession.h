#pragma once

#include "session/KestrovaSession.h"

#include <QRect>
#include <QString>

#include <optional>

// What the output tests do with a running program beyond what KestrovaSession offers: mark a
// region from the keyboard and take it, work the real save dialog by typing, and find the save
// dialog, the preview and message boxes on the screen. Calls that can fail return false or an
// empty value and leave the reason in error().
class OutputSession
{
public:
    static const QString dialogTitle;

    explicit OutputSession(KestrovaSession &session);

    QString error() const { return m_error; }

    // The keys that turn the first selection of a run, (5, 4) to (42, 41) with the top-left
    // handle current, into `region`: Ctrl moves the whole frame, Tab moves on to the next handle
    // and Shift makes a step ten pixels.
    static QString selectionKeys(const QRect &region);
    // The first capture of a run: Start, the keys for `region`, Return.
    bool captureFirst(const QRect &region);

    // Clicks Save and waits for the save dialog.
    std::optional<XTool::WindowId> openSaveDialog();
    // Types into the dialog's focused name field. Characters outside ASCII are typed slowly:
    // xdotool maps each of them onto a spare key for a moment, and a client that reads the new
    // key map late would otherwise miss it.
    bool typeText(const QString &text);
    // Picks the entry `index` of the dialog's type list with the keyboard (from the name field:
    // Tab, Alt+Down, Down, Return) and goes back to the name field. With a name, the list is
    // saved as a screenshot while it is open.
    bool chooseType(int index, const QString &screenshotName = {});
    // Return in the dialog, then waits until it has gone. Replacing an existing file, the
    // dialog first asks whether to (its default answer is No); Y answers Yes.
    bool acceptDialog(bool replacing = false);
    bool cancelDialog();
    // A whole save: Save, the typed name, Return.
    bool saveAs(const QString &fileName);
    // Waits until the program has written the new file `fileName`: it writes once the dialog
    // has gone, into a temporary file beside the name that it then renames, so the file is
    // there and no temporary file stands beside it. False where that does not come in time.
    bool waitForSaved(const QString &fileName);

    // A message box of the program: a window titled like the main window that is not it.
    std::optional<XTool::WindowId> waitForMessageBox();
    bool noMessageBox();

    // The program's visible window without a title: the preview.
    std::optional<XTool::WindowId> preview();
    std::optional<XTool::WindowId> waitForPreview();
    bool waitForNoPreview();
    // Double-clicks the main window's picture.
    bool doubleClickPicture();

private:
    bool fail(const QString &message);
    bool waitForNoDialog();

    KestrovaSession &m_session;
    QString m_error;
};
