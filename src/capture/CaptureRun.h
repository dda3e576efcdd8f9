#pragma once

#include <QRect>

class frmFullScr;
class frmSnap;
class PreviewWindow;
struct Snap;

// One capture, from the Start button to the taken region standing in the main window: hide the
// main window, grab the desktop, let the user mark a region on the overlay, and on ENTER copy it
// into the main window's picture.
class CaptureRun
{
public:
    CaptureRun(Snap &snap, frmSnap &main, frmFullScr &overlay, PreviewWindow &preview);

    void cmdStart_Click();
    // The capture subsystem's steps at the end of the main window's loading: the overlay is
    // loaded, hidden, and one run of Start is made, which the overlay ends at once.
    void StartUp();

    bool isRunning() const { return m_running; }

private:
    void TakeRegion();
    void ReleaseSameSizePicture(int width, int height);
    // Where the last grab put the desktop in the overlay picture's image.
    QRect GrabbedDesktop() const;
    // The desktop could not be read: the main window comes back as after ESC, the previous
    // picture stays, and one box tells the user why.
    void GrabFailed();
    // Where minimising hid the main window, gives the compositor the time to repaint the
    // desktop without it.
    void WaitForRepaintAfterHiding();

    Snap &m_snap;
    frmSnap &m_main;
    frmFullScr &m_overlay;
    PreviewWindow &m_preview;
    bool m_running = false;
};
