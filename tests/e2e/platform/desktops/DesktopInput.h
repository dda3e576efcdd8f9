#pragma once

#include <QPoint>
#include <QString>

// A pointer and a keyboard that the tests press on a desktop with no input devices of its own,
// and screenshots of it, through whatever the desktop offers programs for that (see MutterInput
// and KWinFakeInput).
// Places are pixels of the whole layout; buttons and keys are the kernel's input event codes
// (linux/input-event-codes.h: 272 the left button, 28 Return, 1 Escape ...).
class DesktopInput
{
public:
    virtual ~DesktopInput() = default;

    // Empty when the device is ready, otherwise why not.
    virtual QString open() = 0;
    virtual bool move(QPoint at) = 0;
    virtual bool button(int code, bool down) = 0;
    virtual bool key(int code, bool down) = 0;
    // The whole layout as the desktop shows it, without the cursor, saved as a PNG file; empty
    // when it was, otherwise why not.
    virtual QString screenshot(const QString &file) = 0;
};
