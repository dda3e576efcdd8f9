#include "capture/CaptureRun.h"

#include "capture/ClearDesktopWait.h"
#include "capture/GrabDesktop.h"
#include "forms/Application.h"
#include "forms/MessageBox.h"
#include "forms/Screen.h"
#include "forms/WholeNumbers.h"
#include "main_window/frmSnap.h"
#include "overlay/frmFullScr.h"
#include "platform/screen/Desktop.h"
#include "platform/windowsystem/WindowSystem.h"
#include "preview/PreviewWindow.h"
#include "snap/Snap.h"

#include <QRect>

#include <cstdint>
#include <utility>

using forms::Application;
using forms::MousePointer;
using forms::Screen;

namespace {

constexpr int yieldsBeforeGrab = 101;

} // namespace

CaptureRun::CaptureRun(Snap &snap, frmSnap &main, frmFullScr &overlay, PreviewWindow &preview)
    : m_snap(snap)
    , m_main(main)
    , m_overlay(overlay)
    , m_preview(preview)
{
}

void CaptureRun::cmdStart_Click()
{
    // A second Start while a run is still going (a double-click) would nest two overlays.
    if (m_running)
        return;
    m_running = true;
    m_preview.close();
    Screen::setMousePointer(MousePointer::Hourglass);
    m_main.HScroll.setValue(0);
    m_main.VScroll.setValue(0);
    // What the screen shows around the main window is read before it goes, so that the wait
    // after the yields can tell when the desktop no longer shows it.
    ClearDesktopWait clear(m_main);
    // A screen that cannot be read even now will not be read once the window has gone: the
    // user learns so at once, with the window where it is, rather than after a second wait for
    // a source that does not answer (a compositor is given seconds to hand out the screen).
    if (clear.screenUnreadable() && m_main.hasBeenShown()) {
        GrabFailed();
        m_running = false;
        return;
    }
    m_main.setWindowState(forms::WindowState::Minimized);
    // The first yield sends the request on; the picture's memory is made while the window
    // manager carries it out.
    Application::doEvents();
    PrepareDesktopPicture(m_overlay);
    for (int yield = 1; yield < yieldsBeforeGrab; ++yield)
        Application::doEvents();
    // Where the window manager is still taking the main window away (its frame is still
    // shown), the overlay window's memory is made in that time too, which the first paint of a
    // large overlay would otherwise wait for. Where the window is gone already it is left to
    // that paint, as it would only come first. The start-up run never shows the overlay.
    // Where minimising only hides the window (Wayland sessions, Xwayland) it is left alone too:
    // under sway's Xwayland an overlay window made ahead came up late, at times only after
    // seconds.
    if (m_main.hasBeenShown() && clear.frameStillShown() && platform::windowManagerIconifies())
        m_overlay.prepareShowing();
    clear.wait();
    WaitForRepaintAfterHiding();
    // The start-up run takes no picture whatever it reads, so only a run the user started
    // reports a desktop that could not be read. Where each read is a request to the desktop
    // (its portal, which may ask the user and keeps a file of each screenshot), the start-up
    // run reads nothing.
    const bool startUp = !userStarted();
    if (!(startUp && !platform::screenCanBeWatched()) && !GrabDesktop(m_overlay) && !startUp) {
        GrabFailed();
        m_running = false;
        return;
    }
    m_snap.CaptureAccepted = Snap::False;
    m_snap.CountdownAsked = false;
    m_overlay.show(forms::ShowMode::Modal);
    Application::doEvents();
    if (m_snap.CountdownAsked)
        TakeLiveRegion();
    if (m_snap.CaptureAccepted == Snap::True)
        TakeRegion();
    m_running = false;
}

bool CaptureRun::userStarted() const { return m_main.hasBeenShown() || m_forCommandLine; }

void CaptureRun::TakeLiveRegion()
{
    m_snap.CountdownAsked = false;
    // The frame and the copy both start at the first corner, also where the corners crossed.
    const QRect region(m_snap.SelX1, m_snap.SelY1, m_snap.SelWidth, m_snap.SelHeight);
    if (!m_countdown.run(region, m_snap.CountdownSeconds)) {
        m_main.setWindowState(forms::WindowState::Normal);
        return;
    }
    // As after ENTER, the hourglass shows until the region has been copied.
    Screen::setMousePointer(MousePointer::Hourglass);
    if (!GrabDesktop(m_overlay)) {
        GrabFailed();
        return;
    }
    m_snap.CaptureAccepted = Snap::True;
    m_main.setWindowState(forms::WindowState::Normal);
    Application::doEvents();
}

void CaptureRun::RunForCommandLine()
{
    m_forCommandLine = true;
    m_failure.clear();
    m_overlay.load();
    ApplyStartRegion();
    cmdStart_Click();
}

QRect CaptureRun::DesktopRect()
{
    platform::RECT rect;
    if (!platform::GetWindowRect(platform::GetDesktopWindow(), &rect))
        return QRect();
    return QRect(0, 0, rect.right, rect.bottom);
}

bool CaptureRun::setStartRegion(const QRect &region)
{
    const QRect onDesktop = region.intersected(DesktopRect());
    if (onDesktop.isEmpty())
        return false;
    m_startRegion = onDesktop;
    return true;
}

void CaptureRun::ApplyStartRegion()
{
    if (!m_startRegion)
        return;
    // The second corner is the frame's last pixel, as the frame's design rectangle gives it.
    m_snap.SelX1 = m_startRegion->left();
    m_snap.SelY1 = m_startRegion->top();
    m_snap.SelX2 = m_startRegion->right();
    m_snap.SelY2 = m_startRegion->bottom();
    m_snap.SelWidth = m_startRegion->width();
    m_snap.SelHeight = m_startRegion->height();
}

void CaptureRun::TakeRegion()
{
    const int width = m_snap.SelWidth;
    const int height = m_snap.SelHeight;
    // A picture too large to be held leaves the previous picture and everything else as it was.
    if (forms::PictureBox::canHoldImage(width, height)) {
        const bool sameSize = m_main.picS.picture().size() == QSize(width, height);
        ReleaseSameSizePicture(width, height);
        // One picture pixel is one screen pixel, whatever the display's twips per pixel.
        m_main.picS.setWidth(width * Screen::twipsPerPixelX());
        m_main.picS.setHeight(height * Screen::twipsPerPixelY());
        const QRect region(m_snap.SelX1, m_snap.SelY1, width, height);
        // The grab copies the desktop to the overlay picture's first pixel, so the desktop's
        // rectangle is also where it lies in the picture's image.
        const QRect desktop = DesktopRect();
        // A large region of the frozen desktop becomes the picture in the desktop's own memory:
        // nothing is copied, and the overlay, hidden now, makes its image again at the next
        // grab. So holding a picture of most of the screen costs one screen's worth, not two.
        // A small one is copied, so that it does not keep a whole screen's memory for itself.
        QImage shared;
        if (desktop.contains(region)
            && 2 * std::int64_t(width) * height >= std::int64_t(desktop.width()) * desktop.height())
            shared = m_overlay.pic.releaseImage(region);
        if (!shared.isNull()) {
            m_main.picS.setImage(std::move(shared));
        } else if (desktop.contains(region) && !sameSize) {
            // Every pixel of the new picture comes from the desktop: copied once into new memory
            // of its own, with no white background drawn first. (A picture of the old one's size
            // is made in the old one's memory instead.)
            m_main.picS.setImage(m_overlay.pic.image().copy(region));
        } else {
            // Where the selection reaches beyond the desktop no pixel is copied: those parts
            // show the picture's white background, never what an earlier capture left there.
            m_main.picS.cls();
            platform::BitBlt(m_main.picS.hDC(), 0, 0, width, height, m_overlay.pic.hDC(),
                m_snap.SelX1, m_snap.SelY1, platform::SRCCOPY);
        }
        m_main.picS.setPicture(m_main.picS.image());
        if (m_snap.HasPicture == Snap::False) {
            // Set first, so that the resize rule run by the next step lays the window out.
            m_snap.HasPicture = Snap::True;
            m_main.move(m_main.left(), m_main.top(), 2655, 4100);
            m_main.cmdSave.setVisible(true);
            m_main.cmdCopy.setVisible(true);
            m_main.Command1.setVisible(true);
            m_main.lbl.setVisible(false);
        }
        m_main.ArrangeControls();
        m_main.lblAfm.setCaption(
            forms::numberText(width) + QStringLiteral(" x") + forms::numberText(height));
    }
    Screen::setMousePointer(MousePointer::Default);
}

void CaptureRun::ReleaseSameSizePicture(int width, int height)
{
    // A new picture of the old one's size is made in the old one's memory: no second picture's
    // worth is held, and nothing is copied only to be cleared. At another size the old picture
    // stays until the new one has been made, so that one too large to allocate leaves it as it
    // was.
    if (m_main.picS.picture().size() == QSize(width, height))
        m_main.picS.setPicture(QImage());
}

void CaptureRun::WaitForRepaintAfterHiding()
{
    const int delay = platform::repaintAfterHidingMs();
    if (delay > 0 && m_main.hasBeenShown())
        Application::doEventsUntil([] { return false; }, delay);
}

void CaptureRun::GrabFailed()
{
    m_snap.CaptureAccepted = Snap::False;
    m_main.setWindowState(forms::WindowState::Normal);
    Screen::setMousePointer(MousePointer::Default);
    QString reason = platform::screenReadFailure();
    if (reason.isEmpty())
        reason = QStringLiteral("屏幕没有给出原因。");
    if (m_forCommandLine) {
        m_failure = reason;
        return;
    }
    forms::MsgBox(QStringLiteral("无法读取桌面，没有截取任何图片。\r\n\r\n") + reason,
        forms::vbOKOnly, QStringLiteral("Kestrova"));
}

void CaptureRun::StartUp()
{
    m_overlay.load();
    ApplyStartRegion();
    if (static_cast<float>(m_main.height()) == 1200.0f
        && static_cast<float>(m_main.width()) == 2655.0f)
        cmdStart_Click();
}
