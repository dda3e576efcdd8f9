#pragma once

#include <cstdint>

namespace platform {

// True where minimising a window really takes it off the screen. On X11 that needs a running
// window manager (the root window's _NET_SUPPORTING_WM_CHECK names a live window); Qt's
// offscreen and minimal platforms have none; every other window system iconifies by itself.
// Wayland compositors may ignore a request to minimise (sway does, also for X11 clients under
// Xwayland), and nothing tells the program whether one was honoured: there minimising hides.
bool windowManagerIconifies();

// How long a compositor may still show a window after it has been hidden: it repaints the
// desktop without the window at its next frame, which the program cannot watch for on another
// client's connection. Zero where hiding takes effect before the window system answers.
int repaintAfterHidingMs();

// True where a window's opacity is a property that the window manager or compositor reads: an
// X11 client. Other window systems have no such setting, and Qt warns at each try there.
bool windowOpacityIsHonoured();

// True where a full-screen window fills one output only, so that a window meant to cover the
// whole desktop needs one window per output: Qt's Wayland platform, and an X11 client under
// Xwayland.
bool eachOutputNeedsAWindow();

// The questions below are asked where each output needs a window: how the windows of a form
// over several outputs must be made for the window system to put them where they belong and to
// keep the user's input with the program.

// True where the window manager maps every window it manages on the output that has the focus,
// whatever place the window asks for, while a window it leaves alone stands where it asks: an
// X11 client, under Xwayland here (sway's window manager for X11 clients does this). A part window
// is then needed over every output, the form's own output included, and the window manager must
// leave it alone.
bool partWindowOnEveryOutput();

// True where the window system hands the keyboard to the output that the pointer moves onto,
// away from the program's window there, so that the program has to hold it with a keyboard grab
// and claim it back where the pointer enters one of its windows: an X11 client, under Xwayland
// here.
// On Qt's Wayland platform the compositor keeps the keyboard with the program's window under the
// pointer, and there are no grabs.
bool keyboardFollowsThePointer();

// True where the window server hands the pointer to the window on top of its own stacking, which
// need not be the one the compositor draws on top: an X11 client, under Xwayland here. A window
// that others are drawn over then has to let the pointer through to them.
bool pointerFollowsServerStacking();

// True where Qt shows every output at its logical size with a device pixel ratio of 1, whatever
// the output's scale, so that only the outputs read from the screen tell how many picture pixels
// one pixel of a screen counts: an X11 client. Elsewhere Qt's ratio is the output's scale.
bool screensHideOutputScale();

// True where the program can put a window of its own at a place of its choosing, above the
// others, without it taking the keyboard from the window the user works in: X11 (under Xwayland
// too, where the window manager leaves such a window alone) and Qt's offscreen platform. On
// Qt's Wayland platform no client places its windows: the compositor does, and sway tiles such
// a window among the user's own and gives it the keyboard.
bool windowsStandWherePut();

// Asks the compositor to cast no shadow from `window` (a native id): a window that only outlines
// a region of the live desktop would darken all of the region with the shadow of its rectangle.
// picom and the compositors before it honour _COMPTON_SHADOW set to 0; other X11 compositors
// cast no shadow from a window that the window manager leaves alone. Nothing happens elsewhere.
void castNoShadow(std::uintptr_t window);

// Asks the window manager to make the full-screen window `window` (a native id) span every
// monitor, not only the one it stands on (_NET_WM_FULLSCREEN_MONITORS): before the window is
// mapped as a property, after it as a request. Nothing happens with a single monitor or where
// the window system has no such request.
void fullScreenOnAllMonitors(std::uintptr_t window, bool mapped);

// Asks the window manager to leave the window `window` (a native id, not yet mapped) out of
// task bars (_NET_WM_STATE_SKIP_TASKBAR): the program's utility windows belong to its main
// window's entry. The state is added to what the window's state property already holds, which
// the toolkit keeps when it maps the window. Nothing happens where the window system has no
// such state.
void stayOutOfTaskbars(std::uintptr_t window);

} // namespace platform
