/*
 * Puts picS's current picture on the clipboard; the window must outlive this object.
 */
#include "output/CopyCommand.h"

#include "main_window/frmSnap.h"
#include "platform/clipboard/Clipboard.h"

CopyCommand::CopyCommand(frmSnap &main)
    : m_main(main)
{
}

void CopyCommand::cmdCopy_Click()
{
    platform::Clipboard::clear();
    platform::Clipboard::setPicture(m_main.picS.picture());
}
