#pragma once

class frmFullScr;

// Copies the whole desktop into the overlay's picture box and sizes the box to cover it: the
// box's pixel (x, y) is then the screen's pixel (x, y). The box is one pixel larger than the
// desktop each way and placed one pixel up and to the left, so that its border line lies off the
// screen's top and left edges and its first client pixel is the screen's pixel (0, 0).
// Returns false when the desktop could not be read: a grab that failed is never a picture, and
// platform::screenReadFailure() then says why.
bool GrabDesktop(frmFullScr &overlay);
