#pragma once

class frmFullScr;

// Copies the whole desktop into the overlay's picture box and sizes the box to cover it: the
// box's pixel (x, y) is then the screen's pixel (x, y). The box is one pixel larger than the
// desktop each way and placed one pixel up and to the left, so that its border line lies off the
// screen's top and left edges and its first client pixel is the screen's pixel (0, 0). The places
// of the windows on the screen are taken with the picture.
// Returns false when the desktop could not be read: a grab that failed is never a picture, and
// platform::screenReadFailure() then says why.
bool GrabDesktop(frmFullScr &overlay);

// Sizes the overlay's picture box for the desktop as the grab does, and makes its image now if
// it has none (after a whole-screen picture took the last one). The memory of a new screen-sized
// image is then in place while the window manager is still taking the main window away, instead
// of being faulted in by the grab itself.
void PrepareDesktopPicture(frmFullScr &overlay);
