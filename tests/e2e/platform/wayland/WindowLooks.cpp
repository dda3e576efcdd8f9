/*
 * Judges windows by comparing screenshot pixels with the known desktop pattern, and collects names
 * by walking sway's JSON tree. drawn() builds on coversDesktop(), while titles() and
 * applicationNames() recurse in the same order, parent first, then tiled and floating children, so
 * for one tree their entries match by index.
 */
#include "WindowLooks.h"

#include "support/DesktopPattern.h"

#include <QJsonArray>

bool WindowLooks::drawn(const QImage &shot, const QRect &content)
{
    const QImage part = shot.copy(content);
    // The middle is tested first, because the desktop pattern showing through would otherwise pass
    // the search for a second colour below.
    if (part.isNull() || !coversDesktop(shot, content.center()))
        return false;
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            if (part.pixel(x, y) != part.pixel(0, 0))
                return true;
        }
    }
    return false;
}

bool WindowLooks::coversDesktop(const QImage &shot, QPoint at)
{
    // The bounds check has to come first, since pixel() is only valid inside the image; a null
    // shot contains no point and gives false.
    return shot.rect().contains(at) && shot.pixel(at) != DesktopPattern::at(at.x(), at.y());
}

QStringList WindowLooks::titles(const QJsonObject &tree, qint64 pid)
{
    QStringList found;
    if (tree.value(QStringLiteral("pid")).toInteger() == pid)
        found << tree.value(QStringLiteral("name")).toString();
    for (const char *key : { "nodes", "floating_nodes" }) {
        for (const QJsonValue child : tree.value(QLatin1String(key)).toArray())
            found << titles(child.toObject(), pid);
    }
    return found;
}

QStringList WindowLooks::applicationNames(const QJsonObject &tree, qint64 pid)
{
    QStringList found;
    if (tree.value(QStringLiteral("pid")).toInteger() == pid) {
        const bool x11
            = tree.value(QStringLiteral("shell")).toString() == QStringLiteral("xwayland");
        // A missing property adds an empty string, so each matching node still has its entry.
        found << (x11 ? tree.value(QStringLiteral("window_properties"))
                            .toObject()
                            .value(QStringLiteral("class"))
                            .toString()
                      : tree.value(QStringLiteral("app_id")).toString());
    }
    for (const char *key : { "nodes", "floating_nodes" }) {
        for (const QJsonValue child : tree.value(QLatin1String(key)).toArray())
            found << applicationNames(child.toObject(), pid);
    }
    return found;
}
