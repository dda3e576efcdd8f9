#pragma once

#include <QString>

class frmSnap;
class PreviewWindow;

namespace platform {
struct PlatformError;
}

// The Save button: the picture goes into a file under the name the user types in the save
// dialog, in the format that the name's extension asks for (a Windows bitmap for .bmp, no
// extension or one that no encoder knows), whatever filter is chosen. A cancelled dialog ends the
// action quietly; a dialog or a write that fails shows the system's own text for what went
// wrong, and nothing else.
class SaveCommand
{
public:
    // The dialog's title and its file types, "description|pattern" for each.
    static QString dialogTitle();
    static QString dialogFilter();

    SaveCommand(frmSnap &main, PreviewWindow &preview);

    void cmdSave_Click();

private:
    static void showError(const platform::PlatformError &error);

    frmSnap &m_main;
    PreviewWindow &m_preview;
};
