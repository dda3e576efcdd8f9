#include "capture/GrabDesktop.h"

#include "forms/Screen.h"
#include "overlay/frmFullScr.h"
#include "platform/Desktop.h"

using namespace platform;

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
    // A fixed 15 twips: one pixel at the usual 15 twips per pixel.
    overlay.pic.setTop(-15);
    overlay.pic.setLeft(-15);
    overlay.pic.setWidth((width + 1) * forms::Screen::twipsPerPixelX());
    overlay.pic.setHeight((height + 1) * forms::Screen::twipsPerPixelY());
    const bool copied = BitBlt(picture, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    ReleaseDC(desktop, screen);
    return copied;
}
