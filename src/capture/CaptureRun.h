#pragma once

#include "capture/Countdown.h"

#include <QRect>
#include <QString>

#include <optional>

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
    // The capture that the command line asks for: the same run, straight away, without the
    // main window ever being shown. A desktop that cannot be read is not shown in a box but
    // left in failure().
    void RunForCommandLine();

    bool isRunning() const { return m_running; }
    // Why the last run for the command line could not read the desktop; empty when it could.
    QString failure() const { return m_failure; }

    // The frame that the overlay starts with, instead of the frame's design rectangle: the
    // part of `region` on the desktop. False, and nothing changed, where none of it is.
    bool setStartRegion(const QRect &region);
    // The desktop's rectangle in its own pixels.
    static QRect DesktopRect();

    const Countdown &countdown() const { return m_countdown; }

private:
    void ApplyStartRegion();
    // Whether the user (or the command line) asked for this run: only such a run reports a
    // desktop that could not be read.
    bool userStarted() const;
    // The overlay was left with T: after the countdown the desktop is read again, live, and the
    // region is taken from it as ENTER takes it from the frozen one. A click on the countdown
    // ends the run as ESC does.
    void TakeLiveRegion();
    void TakeRegion();
    void ReleaseSameSizePicture(int width, int height);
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
    Countdown m_countdown;
    std::optional<QRect> m_startRegion;
    bool m_forCommandLine = false;
    QString m_failure;
    bool m_running = false;
};
