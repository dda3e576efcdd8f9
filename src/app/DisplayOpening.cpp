#include "app/DisplayOpening.h"

#include "platform/windowsystem/DisplayProbe.h"

#include <QList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

// Qt's message handler is a plain function, so what it needs lives here; only one
// DisplayOpening is active at a time, in main().
QtMessageHandler previousHandler = nullptr;
QList<HeldMessage> heldMessages;
bool holding = false;

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        // Qt gives up on the platform: nothing can be shown, and an abort would only add a
        // core dump. Qt has no way to go on from here, so the program ends itself.
        DisplayOpening::fail();
    }
    heldMessages.append({ type, QByteArray(context.category), text });
}

} // namespace

bool DisplayOpening::opensX11()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return platform.startsWith(QLatin1String("xcb"));
    // In a Wayland session Qt chooses its Wayland platform by itself; a DISPLAY there names
    // Xwayland, which the program does not open.
    return !(qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")
        && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
}

DisplayOpening::DisplayOpening()
{
    if (opensX11() && !platform::x11DisplayAnswers(answerBound))
        fail();
    holding = true;
    previousHandler = qInstallMessageHandler(holdMessage);
}

DisplayOpening::~DisplayOpening() { release(); }

void DisplayOpening::release()
{
    if (!holding)
        return;
    holding = false;
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage &message : std::as_const(heldMessages)) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        previousHandler(message.type, context, message.text);
    }
    heldMessages.clear();
}

void DisplayOpening::fail()
{
    const QByteArray line = failureLine().toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
    std::_Exit(failureExitCode);
}

QString DisplayOpening::failureLine()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (!display.isEmpty())
        return QStringLiteral("kestrova：无法打开显示“%1”").arg(display);
    if (!wayland.isEmpty())
        return QStringLiteral("kestrova：无法打开显示“%1”").arg(wayland);
    return QStringLiteral("kestrova：无法打开显示：没有设置 DISPLAY");
}
