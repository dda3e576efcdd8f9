#pragma once

#include "forms/FormInstance.h"
#include "preview/Attributes1.h"

class frmSnap;

// The program-wide preview instance and the ways it opens and closes.
class PreviewWindow
{
public:
    explicit PreviewWindow(frmSnap &main);

    // A double-click on the main window's picture opens the preview, or only brings an open one
    // to the front.
    void picS_DblClick();
    // Unloads the preview if it is open; does nothing otherwise.
    void close();
    bool isOpen() const;
    // The open preview; only while isOpen().
    Attributes1 &form();

private:
    frmSnap &m_main;
    forms::FormInstance<Attributes1> m_instance;
};
