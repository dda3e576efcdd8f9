#pragma once

class frmSnap;

// The Copy button: the clipboard is emptied of whatever any program had put there, then holds the
// picture as an image and nothing else. The preview, if open, stays open.
class CopyCommand
{
public:
    explicit CopyCommand(frmSnap &main);

    void cmdCopy_Click();

private:
    frmSnap &m_main;
};
