#pragma once

#include <QImage>
#include <QJsonObject>
#include <QRect>
#include <QStringList>

// What the sway tests read off a screenshot and sway's tree about the program's windows,
// beyond where they stand: whether a window has drawn itself, and what its title is.
class WindowLooks
{
public:
    // Whether the window at `content` (device pixels of `shot`) shows anything of its own: not
    // the desktop in its middle, and not one colour all over, as sway shows a window's place
    // before the window has drawn into it.
    static bool drawn(const QImage &shot, const QRect &content);

    // Whether something covers the desktop at `at`.
    static bool coversDesktop(const QImage &shot, QPoint at);

    // The titles of the windows of process `pid` in sway's tree, as sway shows them.
    static QStringList titles(const QJsonObject &tree, qint64 pid);
    // The names by which sway links the windows of process `pid` to a menu entry: a Wayland
    // window's app id, an X11 window's class.
    static QStringList applicationNames(const QJsonObject &tree, qint64 pid);
};
