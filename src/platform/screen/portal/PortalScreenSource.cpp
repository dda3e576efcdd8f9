#include "platform/screen/portal/PortalScreenSource.h"

#include "platform/screen/PixelCopy.h"
#include "platform/screen/QtScreenSource.h"
#include "platform/screen/portal/PortalPermission.h"
#include "platform/screen/portal/PortalPictureFile.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>

namespace platform {

namespace {

    const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
    const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
    const QString screenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
    const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

    // While the user is asked, the permission store is looked at this often: the portal keeps
    // the answer there as soon as the user has given it.
    constexpr int questionLookMs = 250;

} // namespace

PortalScreenSource::PortalScreenSource(int timeoutMs, int questionLimitMs)
    : m_timeoutMs(timeoutMs)
    , m_questionLimitMs(questionLimitMs)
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
    // While the desktop asks the user whether the program may take screenshots at all, the
    // wait is the user's: the program sets no bound of its own on it.
    const bool asking = PortalPermission::answerKept() == false;
    m_requestedAtNs = PortalPictureFile::requestTime();
    const QString answeredAt = callScreenshot(token, request);
    if (answeredAt.isEmpty()) {
        stopListeningAt(request);
        return {};
    }
    const bool answered = waitForAnswer(asking);
    stopListeningAt(request);
    if (answeredAt != request)
        stopListeningAt(answeredAt);
    if (!answered)
        return {};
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

bool PortalScreenSource::waitForAnswer(bool asking)
{
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    qint64 lookedAt = 0;
    bool abandoned = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (m_answered) {
            loop.quit();
            return;
        }
        if (!asking) {
            if (clock.elapsed() >= m_timeoutMs)
                loop.quit();
            return;
        }
        // Once the answer is kept the portal takes the screenshot, which is waited for as any.
        if (clock.elapsed() - lookedAt >= questionLookMs) {
            lookedAt = clock.elapsed();
            if (PortalPermission::answerKept() == true) {
                asking = false;
                clock.restart();
                return;
            }
        }
        // xdg-desktop-portal waits for the desktop's question only as long as D-Bus lets a call
        // wait by default (25 s). Past that it gives the request up without a word, also when
        // the user answers later: nothing would ever come.
        if (clock.elapsed() >= m_questionLimitMs) {
            abandoned = true;
            loop.quit();
        }
    });
    poll.start(5);
    if (!m_answered)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (abandoned)
        m_failure = QStringLiteral("桌面门户在询问您是否允许截图时没有等到回答，放弃了这次截图。");
    else if (!m_answered)
        m_failure = QStringLiteral("桌面门户没有在 %1 毫秒内交出截图。").arg(m_timeoutMs);
    return m_answered;
}

QImage PortalScreenSource::answeredPicture()
{
    // The portal answers 1 where the user cancelled and 2 where the request was refused, which
    // is what a denied permission gives.
    m_refused = m_code != 0;
    if (m_code == 1) {
        m_failure = QStringLiteral("用户取消了截图。");
        return {};
    }
    if (m_code != 0) {
        m_failure = QStringLiteral("桌面拒绝了截图：本程序没有得到截取屏幕的许可。");
        return {};
    }
    const QString file = QUrl(m_results.value(QStringLiteral("uri")).toString()).toLocalFile();
    if (file.isEmpty()) {
        m_failure = QStringLiteral("桌面门户的回答里没有截图。");
        return {};
    }
    PortalPictureFile picture(file, m_requestedAtNs);
    const QImage image = picture.load();
    if (image.isNull()) {
        m_failure = picture.failure();
        return {};
    }
    picture.removeIfMadeForTheRequest();
    return image.convertToFormat(QImage::Format_RGB32);
}

bool PortalScreenSource::read(const QRect &area, QImage &target, QPoint at)
{
    m_failure.clear();
    m_refused = false;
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
