// kestrova_fake_portal MODE FOLDER: stands in for the desktop portal's Screenshot call on the
// session bus, for the tests of the portal screen source. It answers every call with a picture
// of the known pattern, as large as the offscreen platform's screen, saved in FOLDER.
// MODE: "early" answers before the call returns, "late" after it, "refuse" answers that the
// screenshot failed, "silent" never answers; "link" names a link to the picture, "fifo" a FIFO,
// "old" a picture saved when the stand-in started, before any request, and "foreign" a picture
// that belongs to another user (nobody's, where the stand-in runs as root). "asked" and
// "abandoned" stand in for the permission store too, which keeps no answer about screenshots at
// first, as before the desktop has ever asked the user: "asked" keeps the user's yes after
// `answerAfterMs` and answers the request a little later, as xdg-desktop-portal does once the
// user has allowed screenshots; "abandoned" keeps nothing and never answers, as the portal does
// when the user has not answered its question in time.

#include "support/DesktopPattern.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {

// How long the stand-in user takes to answer, and the portal then to take the screenshot: more
// than the bound the tests give the source for the screenshot alone.
constexpr int answerAfterMs = 900;
constexpr int screenshotAfterAnswerMs = 200;

using Permissions = QMap<QString, QStringList>;

} // namespace

// The permission store's Lookup, as xdg-desktop-portal's store answers it for screenshots.
class FakePermissionStore : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.impl.portal.PermissionStore")

public:
    void keepYes() { m_kept = true; }

public slots:
    void Lookup(const QString &table, const QString &id, const QDBusMessage &message)
    {
        Q_UNUSED(table);
        Q_UNUSED(id);
        message.setDelayedReply(true);
        if (!m_kept) {
            QDBusConnection::sessionBus().send(
                message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                    QStringLiteral("No entry for screenshot")));
            return;
        }
        const Permissions permissions { { QString(), { QStringLiteral("yes") } } };
        QDBusConnection::sessionBus().send(message.createReply(
            { QVariant::fromValue(permissions), QVariant::fromValue(QDBusVariant(0)) }));
    }

private:
    bool m_kept = false;
};

class FakeScreenshot : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")

public:
    FakeScreenshot(QString mode, QString folder, FakePermissionStore &store)
        : m_mode(std::move(mode))
        , m_folder(std::move(folder))
        , m_store(store)
    {
        if (m_mode == QLatin1String("old"))
            m_old = savePicture();
    }

public slots:
    QDBusObjectPath Screenshot(
        const QString &parent, const QVariantMap &options, const QDBusMessage &message)
    {
        Q_UNUSED(parent);
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender
            + QLatin1Char('/') + options.value(QStringLiteral("handle_token")).toString();
        if (options.value(QStringLiteral("interactive")).toBool())
            std::fprintf(stderr, "kestrova_fake_portal: asked for a dialog\n");
        if (m_mode == QLatin1String("early")) {
            answer(request);
        } else if (m_mode == QLatin1String("asked")) {
            QTimer::singleShot(answerAfterMs, this, [this, request] {
                m_store.keepYes();
                QTimer::singleShot(
                    screenshotAfterAnswerMs, this, [this, request] { answer(request); });
            });
        } else if (m_mode != QLatin1String("silent") && m_mode != QLatin1String("abandoned")) {
            QTimer::singleShot(50, this, [this, request] { answer(request); });
        }
        return QDBusObjectPath(request);
    }

private:
    void answer(const QString &request)
    {
        QVariantMap results;
        uint code = 2;
        if (m_mode != QLatin1String("refuse")) {
            const QString named = nameToAnswer();
            if (!named.isEmpty()) {
                code = 0;
                results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(named).toString());
            }
        }
        QDBusMessage signal = QDBusMessage::createSignal(
            request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        signal << code << results;
        QDBusConnection::sessionBus().send(signal);
    }

    QString savePicture()
    {
        const QImage picture = DesktopPattern::image(QSize(800, 800));
        QTemporaryFile file(m_folder + QStringLiteral("/Screenshot-XXXXXX.png"));
        file.setAutoRemove(false);
        if (!file.open() || !picture.save(&file, "PNG"))
            return {};
        return file.fileName();
    }

    QString nameToAnswer()
    {
        if (m_mode == QLatin1String("old"))
            return m_old;
        if (m_mode == QLatin1String("fifo")) {
            const QString fifo = m_folder + QStringLiteral("/Screenshot.png");
            return mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0 ? fifo : QString();
        }
        const QString picture = savePicture();
        if (m_mode == QLatin1String("link")) {
            const QString link = m_folder + QStringLiteral("/Screenshot-link.png");
            return QFile::link(picture, link) ? link : QString();
        }
        if (m_mode == QLatin1String("foreign") && geteuid() == 0
            && chown(QFile::encodeName(picture).constData(), 65534, 65534) != 0)
            return {};
        return picture;
    }

    QString m_mode;
    QString m_folder;
    FakePermissionStore &m_store;
    QString m_old;
};

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr,
            "usage: kestrova_fake_portal early|late|refuse|silent|link|fifo|old|foreign|asked|"
            "abandoned FOLDER\n");
        return 2;
    }
    qDBusRegisterMetaType<Permissions>();
    const QString mode = QString::fromLocal8Bit(argv[1]);
    FakePermissionStore store;
    FakeScreenshot screenshot(mode, QString::fromLocal8Bit(argv[2]), store);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (mode == QLatin1String("asked") || mode == QLatin1String("abandoned")) {
        if (!bus.registerObject(QStringLiteral("/org/freedesktop/impl/portal/PermissionStore"),
                &store, QDBusConnection::ExportAllSlots)
            || !bus.registerService(
                QStringLiteral("org.freedesktop.impl.portal.PermissionStore"))) {
            std::fprintf(stderr, "kestrova_fake_portal: cannot take the store's name\n");
            return 1;
        }
    }
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &screenshot,
            QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "kestrova_fake_portal: cannot take the portal's name\n");
        return 1;
    }
    return application.exec();
}

#include "FakePortal.moc"
