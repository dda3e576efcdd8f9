#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

// What the GNOME Shell and KWin tests ask of their session (made by with-display --session
// gnome or kwin) and how they drive it: where the outputs stand (KESTROVA_DESKTOP_SIZE,
// KESTROVA_DESKTOP_SECOND, KESTROVA_DESKTOP_LAYOUT), the pointer, the keys and screenshots
// through the input tool ($KESTROVA_INPUT_TOOL), the desktop's own picture beneath every window,
// the files in the user's folders, and on GNOME the permission the portal keeps for screenshots.
// Both desktops show each output at scale 1: a device pixel is a pixel of the layout.
namespace DesktopSession {

constexpr int stepTimeoutMs = 20000;

// "gnome" or "kwin".
QString desktop();
bool onGnome();

QSize layout();
QRect firstOutput();
// Empty where the session has one output only.
QRect secondOutput();

// The whole layout as the desktop shows it, without the cursor; null where the desktop took
// none.
QImage screenshot();

// Hands the actions to the input tool (see InputTool.cpp): "move X Y", "down", "up",
// "key NAME", "keydown NAME", "keyup NAME", "sleep MS".
bool input(const QStringList &actions);
bool key(const QString &name);
// A key with Shift held, as "Shift+Right".
bool shifted(const QString &name);

// Where the pointer was put last; at first, where the desktop puts it, in the first output's
// middle. KWin's portal draws the cursor into its screenshots, so the frozen picture shows it
// there.
QPoint pointerAt();
// Where the compositor's cursor may be drawn with its hot spot at `at`.
QRect cursorBox(QPoint at);
// A place out of the way of the regions the tests mark, near the layout's bottom-right corner.
QPoint parkingPlace();
bool parkPointer();

// The pointer stays where it lets go.
bool click(QPoint at);
// Presses at `from`, moves half way, then to `to`, and lets go.
bool drag(QPoint from, QPoint to);
// Presses at `from` and moves to `to` as a hand moves a mouse, in steps of about `step` pixels,
// then lets go there.
bool dragInSteps(QPoint from, QPoint to, int step);

bool waitFor(const std::function<bool()> &done, int timeoutMs = stepTimeoutMs);

// Makes `picture` the desktop's own picture beneath every window, or the pattern again where it
// is null: GNOME's background setting, or on KWin a new window of the desktop type over the
// last one. Each output shows its part of it.
bool showOnTheDesktop(const QImage &picture);

// Every picture (a PNG, BMP or JPEG file by its first bytes) below the user's home, the
// temporary folder and the runtime folder, and every file among the user's pictures, except the
// tests' own screenshots.
QStringList pictureFiles();

// The answer GNOME's portal keeps for the program's screenshots: "yes", "no", or none (empty),
// which makes the desktop ask the user at the next screenshot.
bool keepScreenshotPermission(const QString &answer);

} // namespace DesktopSession
