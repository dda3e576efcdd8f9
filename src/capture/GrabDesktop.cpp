#include "capture/GrabDesktop.h"

#include "forms/Screen.h"
#include "overlay/frmFullScr.h"
#include "platform/screen/Desktop.h"
#include "platform/windowsystem/WindowPlaces.h"

using namespace platform;

namespace {

void SizeDesktopPicture(frmFullScr &overlay, int width, int height)
{
    // The picture's one-pixel border lies just off the screen on every side: one pixel up and
    // to the left, and one pixel beyond the last column and row, whatever the display's twips
    // per pixel. So the first client pixel is the screen's pixel (0, 0), every desktop pixel is
    // shown at its own place, and the last column and row can be pressed like any other.
    const double pixelX = forms::Screen::twipsPerPixelX();
    const double pixelY = forms::Screen::twipsPerPixelY();
    overlay.pic.setTop(-pixelY);
    overlay.pic.setLeft(-pixelX);
    overlay.pic.setWidth((width + 2) * pixelX);
    overlay.pic.setHeight((height + 2) * pixelY);
}

} // namespace

bool GrabDesktop(frmFullScr &overlay)
{
    // Referring to the overlay's picture loads the overlay if it is not loaded yet.
    overlay.load();
    const HWND desktop = GetDesktopWindow();
    const HDC screen = GetDC(desktop);
    RECT rect;
    GetWindowRect(desktop, &rect);
    const int width = rect.right;
    const int height = rect.bottom;
    const HDC picture = overlay.pic.hDC();
    SizeDesktopPicture(overlay, width, height);
    const bool copied = BitBlt(picture, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    ReleaseDC(desktop, screen);
    // The windows as they stood when the picture was taken, for picking one on the overlay.
    if (copied)
        overlay.setDesktopWindows(WindowPlaces::take());
    return copied;
}

void PrepareDesktopPicture(frmFullScr &overlay)
{
    overlay.load();
    RECT rect;
    if (!GetWindowRect(GetDesktopWindow(), &rect))
        return;
    SizeDesktopPicture(overlay, rect.right, rect.bottom);
    overlay.pic.makeImage();
}
