#include "platform/screen/portal/PortalPermission.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QMap>
#include <QStringList>

namespace platform {

namespace {

    // A look at the store is quick; one that does not answer within this tells nothing.
    constexpr int lookupTimeoutMs = 2000;

} // namespace

std::optional<bool> PortalPermission::answerKept()
{
    QDBusMessage lookup = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.impl.portal.PermissionStore"),
        QStringLiteral("/org/freedesktop/impl/portal/PermissionStore"),
        QStringLiteral("org.freedesktop.impl.portal.PermissionStore"), QStringLiteral("Lookup"));
    lookup << QStringLiteral("screenshot") << QStringLiteral("screenshot");
    const QDBusMessage reply
        = QDBusConnection::sessionBus().call(lookup, QDBus::Block, lookupTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // No table yet: nobody has answered about screenshots at all.
        if (reply.errorName() == QLatin1String("org.freedesktop.portal.Error.NotFound"))
            return false;
        return std::nullopt;
    }
    if (reply.arguments().isEmpty())
        return std::nullopt;
    QMap<QString, QStringList> permissions;
    reply.arguments().constFirst().value<QDBusArgument>() >> permissions;
    return permissions.contains(QString());
}

} // namespace platform
