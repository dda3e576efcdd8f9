/*
 * Keeps the twips ratio and the mouse pointer in variables that the whole program shares. Each
 * axis reads its ratio from the primary screen at every call, unless a fixed value above 0 stands
 * in for it. The pointer is remembered here and also passed on to Qt's override cursor.
 */
#include "forms/Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace forms {

namespace {

    constexpr double twipsPerInch = 1440.0;
    constexpr double usualTwipsPerPixel = 15.0;

    double fixedX = 0;
    double fixedY = 0;
    MousePointer screenPointer = MousePointer::Default;

    double displayTwipsPerPixel(bool horizontal)
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (!screen)
            return usualTwipsPerPixel;
        const double dpi
            = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
        return dpi > 0 ? twipsPerInch / dpi : usualTwipsPerPixel;
    }

} // namespace

double Screen::twipsPerPixelX() { return fixedX > 0 ? fixedX : displayTwipsPerPixel(true); }

double Screen::twipsPerPixelY() { return fixedY > 0 ? fixedY : displayTwipsPerPixel(false); }

void Screen::setTwipsPerPixel(double x, double y)
{
    fixedX = x;
    fixedY = y;
}

MousePointer Screen::mousePointer() { return screenPointer; }

void Screen::setMousePointer(MousePointer pointer)
{
    screenPointer = pointer;
    // The screen-wide pointer is a single override cursor: changed in place while one is set,
    // removed completely for the default.
    const auto shape = cursorShape(pointer);
    if (!shape) {
        // Qt keeps override cursors on a stack, so one restore might only uncover an older cursor.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        return;
    }
    // Changing replaces the top of the stack; setting again would pile up another entry.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(QCursor(*shape));
    else
        QGuiApplication::setOverrideCursor(QCursor(*shape));
}

} // namespace forms
