#include "platform/screen/portal/PortalScreenSource.h"
#include "support/DesktopPattern.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The portal screen source against a small stand-in for the desktop portal on a private session
// bus (the test runs under dbus-run-session): no real portal runs headless without PipeWire and
// an access backend.
class PortalScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void readsTheScreenshot_data();
    void readsTheScreenshot();
    void failsWithAReason_data();
    void failsWithAReason();
    void noPortalOnTheBus();

private:
    bool startPortal(const QString &mode, const QString &folder);
    static QString ownPicturesPlace();

    QProcess m_portal;
};

namespace {

bool belowATemporaryFolder(const QString &folder)
{
    QStringList temporary { QDir::tempPath(), QStringLiteral("/tmp"), QStringLiteral("/var/tmp") };
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        temporary << runtime;
    const QString canonical = QDir(folder).canonicalPath();
    for (const QString &place : temporary) {
        const QString tmp = QDir(place).canonicalPath();
        if (!tmp.isEmpty() && (canonical == tmp || canonical.startsWith(tmp + QLatin1Char('/'))))
            return true;
    }
    return false;
}

} // namespace

QString PortalScreenTest::ownPicturesPlace()
{
    return belowATemporaryFolder(QDir::currentPath()) ? QDir::homePath() : QDir::currentPath();
}

void PortalScreenTest::cleanup()
{
    m_portal.kill();
    m_portal.waitForFinished();
    // The bus lets go of the portal's name a moment after the portal has gone.
    QDBusConnectionInterface *names = QDBusConnection::sessionBus().interface();
    QTRY_VERIFY(
        !names->isServiceRegistered(QStringLiteral("org.freedesktop.portal.Desktop")).value());
}

bool PortalScreenTest::startPortal(const QString &mode, const QString &folder)
{
    m_portal.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_portal.start(QStringLiteral(KESTROVA_FAKE_PORTAL), { mode, folder });
    if (!m_portal.waitForStarted())
        return false;
    QElapsedTimer clock;
    clock.start();
    QDBusConnectionInterface *names = QDBusConnection::sessionBus().interface();
    while (clock.elapsed() < 10000) {
        if (names->isServiceRegistered(QStringLiteral("org.freedesktop.portal.Desktop")).value())
            return true;
        QTest::qWait(10);
    }
    return false;
}

void PortalScreenTest::readsTheScreenshot_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("temporary");
    // An answer sent before the call has even returned is only heard by a caller that listened
    // first.
    QTest::newRow("answer before the call returns") << QStringLiteral("early") << true;
    QTest::newRow("answer after the call returns") << QStringLiteral("late") << true;
    QTest::newRow("picture among the user's own") << QStringLiteral("late") << false;
}

void PortalScreenTest::readsTheScreenshot()
{
    QFETCH(QString, mode);
    QFETCH(bool, temporary);
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    // The user's own pictures lie in a folder that is no temporary one: the build folder, or
    // the home folder where the build folder is itself below a temporary folder.
    QTemporaryDir own(ownPicturesPlace() + QStringLiteral("/kestrova-portal-pictures-XXXXXX"));
    QVERIFY(own.isValid());
    QTemporaryDir scratch;
    const QString folder = temporary ? scratch.path() : own.path();
    const int before = int(QDir(folder).entryList(QDir::Files).size());
    QVERIFY(startPortal(mode, folder));

    platform::PortalScreenSource source(5000);
    const QRect desktop = source.geometry();
    QCOMPARE(desktop, QRect(0, 0, 800, 800));
    QImage target(300, 200, QImage::Format_RGB32);
    target.fill(Qt::white);
    QVERIFY2(source.read(QRect(100, 50, 250, 150), target, QPoint(20, 30)),
        qPrintable(source.failure()));
    QCOMPARE(target.copy(20, 30, 250, 150),
        DesktopPattern::image(QSize(800, 800)).copy(100, 50, 250, 150));
    QCOMPARE(target.pixel(0, 0), qRgb(255, 255, 255));
    // A picture in a temporary folder was left for us alone and is gone; one among the user's
    // pictures stays.
    const int after = int(QDir(folder).entryList(QDir::Files).size());
    QCOMPARE(after, temporary ? before : before + 1);
}

void PortalScreenTest::failsWithAReason_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("reason");
    QTest::newRow("refused") << QStringLiteral("refuse") << QStringLiteral("桌面门户没能截图。");
    QTest::newRow("never answers")
        << QStringLiteral("silent") << QStringLiteral("桌面门户没有在 300 毫秒内交出截图。");
}

void PortalScreenTest::failsWithAReason()
{
    QFETCH(QString, mode);
    QFETCH(QString, reason);
    QTemporaryDir scratch;
    QVERIFY(startPortal(mode, scratch.path()));
    platform::PortalScreenSource source(300);
    QImage target(800, 800, QImage::Format_RGB32);
    target.fill(Qt::white);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!source.read(QRect(0, 0, 800, 800), target, QPoint(0, 0)));
    QCOMPARE(source.failure(), reason);
    // Nothing of a failed read reaches the target.
    QCOMPARE(target.pixel(10, 10), qRgb(255, 255, 255));
}

void PortalScreenTest::noPortalOnTheBus()
{
    platform::PortalScreenSource source(300);
    QVERIFY(source.geometry().isEmpty());
    QVERIFY(source.failure().contains(QStringLiteral("org.freedesktop.portal.Desktop")));
}

QTEST_MAIN(PortalScreenTest)
#include "portal_screen_test.moc"
