#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <functional>

// What the sway tests ask of the headless sway session and its screen, and how they drive it:
// where its outputs stand (from KESTROVA_SWAY_SIZE, KESTROVA_SWAY_SECOND, KESTROVA_SWAY_LAYOUT
// and KESTROVA_SWAY_SCALE), screenshots with grim, keys with wtype, the pointer with the virtual
// pointer tool ($KESTROVA_POINTER_TOOL), and the program's windows from sway's tree.
namespace SwayDesktop {

constexpr int stepTimeoutMs = 15000;
// sway's title bar over a window, in logical pixels, with room to spare.
constexpr int titleBarHeight = 30;

// The first output's scale: sway and the program's main window count in its logical pixels,
// grim and the overlay in device pixels, the pointer tool in between (see pointerSpace).
int outputScale();

// The picture pixel that the screen shows at the device pixel `device` while the overlay is up.
// An X11 client draws an output of scale 2 at its logical pixels, each showing the first
// picture pixel it covers, and sway enlarges every one of them to 2 x 2 device pixels; the
// second output, at scale 1, shows the picture as it is.
QPoint shownAt(QPoint device);

// Where the second output begins in the layout, or 0 where the session has only one.
int secondOutputStart(const QSize &layout);

// The screen as the program's desktop counts it: every output in its own device pixels, side by
// side. grim puts outputs of different scales together at the largest scale, which would show
// the other outputs' pixels enlarged.
QImage screenshot();

bool keys(const QStringList &arguments);

bool pointer(const QStringList &actions);

// A point of sway's logical layout as a device pixel of the desktop.
QPoint fromLogical(QPoint logical);

// Where the pointer was put last. The compositor draws its cursor into the desktop itself, so
// the frozen picture and the screen both show it there.
QPoint pointerAt();

QStringList moveTo(QPoint at);

// Moves there, then one pixel aside and back. A jump onto another window reaches Xwayland as
// the entry point followed by the whole jump once more as a relative move, which puts its
// pointer far off until the next move; a mouse moves in small steps, so the error stays small
// there. The step aside and back is the next move.
QStringList arriveAt(QPoint at);

// The pointer stays where it lets go. Xwayland hands a button on to the window under the
// pointer as it knows it once it comes to its queue of input, so a pointer that moves off the
// window at once may take the click with it.
bool click(QPoint at);

// Presses at `from`, moves to `to` in two steps and lets go. The last step arrives as a click
// does (see arriveAt): a drag from the overlay onto another output's window is such a jump for
// Xwayland, which then counted the step twice and let go too far.
bool drag(QPoint from, QPoint to);

// Presses at `from` and moves to `to` as a hand moves a mouse, in steps of about `step` pixels,
// with the button held, then lets go there: a drag that crosses from one output onto another
// goes on over the second one for many moves after it has entered it.
bool dragInSteps(QPoint from, QPoint to, int step);

// The program's windows as sway sees them: every view of its process.
struct View
{
    QRect content;
    bool fullscreen = false;
    // The view's place in the layout. sway 1.7 names only the size a tiled view first asked
    // for (content is worked out from it); a resizable one takes its whole place instead.
    QRect place;
    // Floating, as sway puts a dialog over its window.
    bool floating = false;
};

QList<View> views(qint64 pid);
// The app ids (Wayland) or window classes (X11) of the program's windows.
QStringList applicationNames(qint64 pid);

// The titles of the program's windows as sway shows them.
QStringList viewTitles(qint64 pid);

// Where the view's content begins. A Wayland view smaller than its place stands in its middle,
// and the desktop shows around it; one that took its whole place (the main window once it holds
// a picture) covers the desktop right at the place's corner.
QPoint contentCorner(const View &view);

bool waitFor(const std::function<bool()> &done, int timeoutMs = stepTimeoutMs);

} // namespace SwayDesktop
