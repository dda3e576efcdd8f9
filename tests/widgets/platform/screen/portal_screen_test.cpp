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

#include <unistd.h>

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
    void waitsWhileTheUserIsAsked_data();
    void waitsWhileTheUserIsAsked();
    void refusesWhatIsNoPictureOfItsOwn_data();
    void refusesWhatIsNoPictureOfItsOwn();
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
    // GNOME and Plasma save every screenshot among the user's pictures: the one made for the
    // program's request is its own, and goes too.
    QTest::newRow("picture among the user's own") << QStringLiteral("late") << false;
    // A file that was there before the request is the user's, wherever it lies.
    QTest::newRow("picture that was there before") << QStringLiteral("old") << false;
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
    QVERIFY(startPortal(mode, folder));
    // A picture that was there before must be older than the request by more than the file
    // clock's tick, which the program allows for; the stand-in saves it as it starts.
    if (mode == QLatin1String("old"))
        QTest::qWait(200);
    const int before = int(QDir(folder).entryList(QDir::Files).size());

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
    // The picture the portal made for the request is gone, wherever it lay; one that was there
    // before stays.
    QCOMPARE(int(QDir(folder).entryList(QDir::Files).size()), before);
}

void PortalScreenTest::failsWithAReason_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("reason");
    QTest::newRow("refused") << QStringLiteral("refuse")
                             << QStringLiteral("桌面拒绝了截图：本程序没有得到截取屏幕的许可。");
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
    QVERIFY(!source.read(QRect(0, 0, 800, 800), target, QPoint(0, 0)));
    QCOMPARE(source.failure(), reason);
    // Only the refusal is the user's: no other source is asked after it.
    QCOMPARE(source.refused(), mode == QLatin1String("refuse"));
    // Nothing of a failed read reaches the target.
    QCOMPARE(target.pixel(10, 10), qRgb(255, 255, 255));
}

// While the desktop asks the user whether the program may take screenshots, the program waits
// longer than its bound for the screenshot: the user is deciding. Once the user has answered
// (the portal keeps the answer) the screenshot comes as any; where the portal has given the
// question up, as xdg-desktop-portal does after D-Bus's 25 s, no answer will ever come, and the
// read ends with that reason.
void PortalScreenTest::waitsWhileTheUserIsAsked_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("reason");
    QTest::newRow("allowed after longer than the bound") << QStringLiteral("asked") << QString();
    QTest::newRow("question given up by the portal")
        << QStringLiteral("abandoned")
        << QStringLiteral("桌面门户在询问您是否允许截图时没有等到回答，放弃了这次截图。");
}

void PortalScreenTest::waitsWhileTheUserIsAsked()
{
    QFETCH(QString, mode);
    QFETCH(QString, reason);
    QTemporaryDir scratch;
    QVERIFY(startPortal(mode, scratch.path()));
    // The stand-in user answers after 900 ms; the portal gives its question up after 1500.
    platform::PortalScreenSource source(300, 1500);
    QImage target(800, 800, QImage::Format_RGB32);
    target.fill(Qt::white);
    QCOMPARE(source.read(QRect(0, 0, 800, 800), target, QPoint(0, 0)), reason.isEmpty());
    QCOMPARE(source.failure(), reason);
    QVERIFY(!source.refused());
    if (reason.isEmpty())
        QCOMPARE(target, DesktopPattern::image(QSize(800, 800)));
    else
        QCOMPARE(target.pixel(10, 10), qRgb(255, 255, 255));
    QCOMPARE(int(QDir(scratch.path()).entryList(QDir::Files).size()), 0);
}

// The portal's answer names a file that is no picture of the program's: it is neither loaded
// nor removed, and the read ends with the reason (a FIFO would hang a plain read for ever,
// which the test's own time limit catches).
void PortalScreenTest::refusesWhatIsNoPictureOfItsOwn_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a link") << QStringLiteral("link") << QStringLiteral("是一个链接，没有读取。");
    QTest::newRow("a FIFO") << QStringLiteral("fifo")
                            << QStringLiteral("不是本用户的普通文件，没有读取。");
    QTest::newRow("another user's file")
        << QStringLiteral("foreign") << QStringLiteral("不是本用户的普通文件，没有读取。");
}

void PortalScreenTest::refusesWhatIsNoPictureOfItsOwn()
{
    QFETCH(QString, mode);
    QFETCH(QString, reason);
    if (mode == QLatin1String("foreign") && geteuid() != 0)
        QSKIP("needs root, to give the picture to another user");
    QTemporaryDir scratch;
    QVERIFY(startPortal(mode, scratch.path()));
    platform::PortalScreenSource source(5000);
    QImage target(800, 800, QImage::Format_RGB32);
    target.fill(Qt::white);
    QVERIFY(!source.read(QRect(0, 0, 800, 800), target, QPoint(0, 0)));
    QVERIFY2(source.failure().endsWith(reason), qPrintable(source.failure()));
    QCOMPARE(target.pixel(10, 10), qRgb(255, 255, 255));
    // Everything the portal left is still there: the picture, and the link or FIFO to it.
    const QStringList left = QDir(scratch.path()).entryList(QDir::Files | QDir::System);
    QCOMPARE(left.size(), mode == QLatin1String("link") ? 2 : 1);
}

void PortalScreenTest::noPortalOnTheBus()
{
    platform::PortalScreenSource source(300);
    QVERIFY(source.geometry().isEmpty());
    QVERIFY(source.failure().contains(QStringLiteral("org.freedesktop.portal.Desktop")));
}

QTEST_MAIN(PortalScreenTest)
#include "portal_screen_test.moc"
