#include "platform/screen/portal/PortalScreenSource.h"

#include "platform/screen/PixelCopy.h"
#include "platform/screen/QtScreenSource.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace platform {

namespace {

    const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
    const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
    const QString screenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
    const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

    // Whether `file` lies in a folder for temporary files, where the portal left it for us
    // alone; a picture it saved among the user's own pictures stays.
    bool isTemporary(const QString &file)
    {
        const QString folder = QFileInfo(file).absoluteDir().canonicalPath();
        QStringList temporary { QDir::tempPath(), QStringLiteral("/tmp"),
            QStringLiteral("/var/tmp") };
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (!runtime.isEmpty())
            temporary << runtime;
        for (const QString &place : temporary) {
            const QString canonical = QDir(place).canonicalPath();
            if (!canonical.isEmpty()
                && (folder == canonical || folder.startsWith(canonical + QLatin1Char('/'))))
                return true;
        }
        return false;
    }

} // namespace

PortalScreenSource::PortalScreenSource(int timeoutMs)
    : m_timeoutMs(timeoutMs)
{
}

bool PortalScreenSource::portalRuns()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        m_failure = QStringLiteral("没有会话总线，无法使用桌面门户。");
        return false;
    }
    QDBusConnectionInterface *names = bus.interface();
    const bool running = names && names->isServiceRegistered(service).value();
    const bool startable = names && names->activatableServiceNames().value().contains(service);
    if (!running && !startable) {
        m_failure = QStringLiteral("会话总线上没有桌面门户（%1）。").arg(service);
        return false;
    }
    return true;
}

QRect PortalScreenSource::geometry()
{
    m_failure.clear();
    if (!portalRuns())
        return {};
    const QRect desktop = QtScreenSource().geometry();
    if (desktop.isEmpty())
        m_failure = QStringLiteral("没有任何屏幕。");
    return desktop;
}

void PortalScreenSource::response(uint code, const QVariantMap &results)
{
    m_answered = true;
    m_code = code;
    m_results = results;
}

void PortalScreenSource::listenAt(const QString &request)
{
    QDBusConnection::sessionBus().connect(service, request, requestInterface,
        QStringLiteral("Response"), this, SLOT(response(uint, QVariantMap)));
}

void PortalScreenSource::stopListeningAt(const QString &request)
{
    QDBusConnection::sessionBus().disconnect(service, request, requestInterface,
        QStringLiteral("Response"), this, SLOT(response(uint, QVariantMap)));
}

QImage PortalScreenSource::screenshot()
{
    // The request's object path follows from our bus name and a token of our choosing, so the
    // answer is listened for before the call is made: a quick portal may answer before the
    // call returns.
    const QString token = QStringLiteral("kestrova%1").arg(++m_requests);
    QString sender = QDBusConnection::sessionBus().baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString request = path + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
    m_answered = false;
    m_results.clear();
    listenAt(request);
    const QString answeredAt = callScreenshot(token, request);
    if (answeredAt.isEmpty()) {
        stopListeningAt(request);
        return {};
    }
    const bool answered = waitForAnswer();
    stopListeningAt(request);
    if (answeredAt != request)
        stopListeningAt(answeredAt);
    if (!answered) {
        m_failure = QStringLiteral("桌面门户没有在 %1 毫秒内交出截图。").arg(m_timeoutMs);
        return {};
    }
    return answeredPicture();
}

QString PortalScreenSource::callScreenshot(const QString &token, const QString &request)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        service, path, screenshotInterface, QStringLiteral("Screenshot"));
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("interactive"), false);
    options.insert(QStringLiteral("modal"), false);
    call << QString() << options;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, m_timeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        m_failure = QStringLiteral("桌面门户拒绝了截图请求：%1").arg(reply.errorMessage());
        return {};
    }
    // Older portals ignore the token and name another request object; its answer is listened
    // for as well.
    if (!reply.arguments().isEmpty()) {
        const QString named = reply.arguments().constFirst().value<QDBusObjectPath>().path();
        if (!named.isEmpty() && named != request) {
            listenAt(named);
            return named;
        }
    }
    return request;
}

bool PortalScreenSource::waitForAnswer()
{
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (m_answered || clock.elapsed() >= m_timeoutMs)
            loop.quit();
    });
    poll.start(5);
    if (!m_answered)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return m_answered;
}

QImage PortalScreenSource::answeredPicture()
{
    if (m_code != 0) {
        m_failure = m_code == 1 ? QStringLiteral("截图请求被取消了。")
                                : QStringLiteral("桌面门户没能截图。");
        return {};
    }
    const QString file = QUrl(m_results.value(QStringLiteral("uri")).toString()).toLocalFile();
    QImage image;
    if (file.isEmpty() || !image.load(file)) {
        m_failure = QStringLiteral("无法读取桌面门户交出的截图 %1。").arg(file);
        return {};
    }
    if (isTemporary(file))
        QFile::remove(file);
    return image.convertToFormat(QImage::Format_RGB32);
}

bool PortalScreenSource::read(const QRect &area, QImage &target, QPoint at)
{
    m_failure.clear();
    if (area.isEmpty() || target.depth() != 32 || !target.rect().contains(QRect(at, area.size())))
        return false;
    if (!portalRuns())
        return false;
    const QImage shot = screenshot();
    if (shot.isNull())
        return false;
    if (!shot.rect().contains(area)) {
        m_failure = QStringLiteral("桌面门户交出的截图（%1 x %2）比桌面小。")
                        .arg(shot.width())
                        .arg(shot.height());
        return false;
    }
    copyPixels(shot, area, target, at);
    return true;
}

} // namespace platform
