#include "platform/windowsystem/SessionBus.h"

#include <QByteArray>
#include <QtGlobal>

namespace platform {

void SessionBus::startNoneOfOurOwn()
{
    // "disabled:" is libdbus's own address for "no bus here": connecting fails at once.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArrayLiteral("disabled:"));
}

} // namespace platform
