#include "OutputSession.h"
#include "harness/ImageComparison.h"
#include "harness/ScreenshotArchive.h"
#include "session/KestrovaSession.h"
#include "support/TestFiles.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Its bitmap is some 32 KB, twice the 16 KB that the limits below allow.
const QRect region(100, 60, 120, 90);
constexpr int limitKilobytes = 16;
const QByteArray olderPicture = QByteArrayLiteral("an older picture");

enum class Limit { Unprivileged, FileSize, FullDisk };

// The files of a folder with their contents.
QMap<QString, QByteArray> filesIn(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QString &entry : QDir(folder).entryList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        files.insert(entry, TestFiles::contents(QDir(folder).filePath(entry)));
    return files;
}

QString describe(const QMap<QString, QByteArray> &files)
{
    QStringList parts;
    for (auto it = files.begin(); it != files.end(); ++it)
        parts << QStringLiteral("%1 (%2 bytes)").arg(it.key()).arg(it.value().size());
    return parts.isEmpty() ? QStringLiteral("nothing") : parts.join(QStringLiteral(", "));
}

bool everyoneMayEnter(const QString &path, bool write)
{
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
        | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    if (write)
        permissions |= QFile::WriteGroup | QFile::WriteOther;
    return QFile::setPermissions(path, permissions);
}

bool userNamespacesWork()
{
    QProcess probe;
    probe.start(QStringLiteral("unshare"),
        { QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
            QStringLiteral("true") });
    return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit
        && probe.exitCode() == 0;
}

} // namespace

// Saves that fail as they fail for people: a folder the user may not write to, a file-size limit
// and a full disk. Each shows the system's text in a box, leaves no partial file, keeps an
// existing file as it was, and leaves the program usable.
class OutputFailuresE2eTest : public QObject
{
    Q_OBJECT

private slots:
    void failedSaveShowsTheErrorAndKeepsFiles_data();
    void failedSaveShowsTheErrorAndKeepsFiles();
};

void OutputFailuresE2eTest::failedSaveShowsTheErrorAndKeepsFiles_data()
{
    QTest::addColumn<Limit>("limit");
    QTest::addColumn<QString>("name");

    QTest::newRow("folder without write permission")
        << Limit::Unprivileged << QStringLiteral("picture.bmp");
    QTest::newRow("file-size limit") << Limit::FileSize << QStringLiteral("picture.bmp");
    QTest::newRow("existing file, file-size limit")
        << Limit::FileSize << QStringLiteral("kept.bmp");
    QTest::newRow("full disk") << Limit::FullDisk << QStringLiteral("picture.bmp");
    QTest::newRow("existing file, full disk") << Limit::FullDisk << QStringLiteral("kept.bmp");
}

void OutputFailuresE2eTest::failedSaveShowsTheErrorAndKeepsFiles()
{
    QFETCH(Limit, limit);
    QFETCH(QString, name);

    if (limit == Limit::FullDisk && !userNamespacesWork())
        QSKIP("unshare --user --mount is not allowed here, so no private full disk can be made");
    const QString runLimited = qEnvironmentVariable("KESTROVA_RUN_LIMITED");
    const QString binary = qEnvironmentVariable("KESTROVA_BINARY");
    QVERIFY2(!runLimited.isEmpty() && !binary.isEmpty(),
        "KESTROVA_RUN_LIMITED or KESTROVA_BINARY not set");

    QTemporaryDir base;
    QVERIFY(base.isValid());
    QVERIFY(everyoneMayEnter(base.path(), false));
    const QDir folders(base.path());
    // Where a sound save goes afterwards; the unprivileged user may write there.
    QVERIFY(folders.mkdir(QStringLiteral("sound")));
    QVERIFY(everyoneMayEnter(folders.filePath(QStringLiteral("sound")), true));
    QVERIFY(folders.mkdir(QStringLiteral("target")));
    const QString target = folders.filePath(QStringLiteral("target"));
    QString setting;
    switch (limit) {
    case Limit::Unprivileged: {
        QFile kept(QDir(target).filePath(QStringLiteral("kept.bmp")));
        QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write(olderPicture) == olderPicture.size());
        kept.close();
        // Anyone may write the old file itself: only the folder stands in the way.
        QVERIFY(kept.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
            | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
        QVERIFY(everyoneMayEnter(target, false));
        QVERIFY(QFile::setPermissions(target,
            QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                | QFile::ReadOther | QFile::ExeOther));
        QVERIFY(folders.mkdir(QStringLiteral("home")));
        setting = QStringLiteral("unprivileged");
        break;
    }
    case Limit::FileSize: {
        QFile kept(QDir(target).filePath(QStringLiteral("kept.bmp")));
        QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write(olderPicture) == olderPicture.size());
        setting = QStringLiteral("file-size:%1").arg(limitKilobytes);
        break;
    }
    case Limit::FullDisk:
        // The program's own tmpfs covers the folder and holds kept.bmp.
        setting = QStringLiteral("full-disk:%1:%2").arg(target).arg(limitKilobytes);
        break;
    }

    // The session starts the program through run-limited, which sets the limit and then
    // becomes the program.
    qputenv("KESTROVA_BINARY", runLimited.toLocal8Bit());
    KestrovaSession session;
    qputenv("KESTROVA_BINARY", binary.toLocal8Bit());
    session.program().setEnvironmentVariable(QStringLiteral("KESTROVA_LIMITED_BINARY"), binary);
    session.program().setEnvironmentVariable(QStringLiteral("KESTROVA_LIMIT"), setting);
    session.program().setEnvironmentVariable(
        QStringLiteral("KESTROVA_LIMITED_HOME"), folders.filePath(QStringLiteral("home")));
    OutputSession output(session);
    QVERIFY2(session.start(), qPrintable(session.error()));
    QVERIFY2(output.captureFirst(region), qPrintable(output.error()));

    // The folder as the program sees it: a private tmpfs shows through its process's root.
    const QString seen = limit == Limit::FullDisk
        ? QStringLiteral("/proc/%1/root%2").arg(session.program().processId()).arg(target)
        : target;
    const QMap<QString, QByteArray> before = filesIn(seen);
    QCOMPARE(before, (QMap<QString, QByteArray> { { QStringLiteral("kept.bmp"), olderPicture } }));

    QVERIFY2(output.openSaveDialog(), qPrintable(output.error()));
    QVERIFY2(output.typeText(QDir(target).filePath(name)), qPrintable(output.error()));
    QVERIFY2(output.acceptDialog(before.contains(name)), qPrintable(output.error()));
    const auto box = output.waitForMessageBox();
    QVERIFY2(box, qPrintable(output.error()));
    KestrovaSession::settle(300);
    // With the window manager's title bar, which shows the box's title.
    const QRect boxArea = session.x().windowGeometry(*box).adjusted(-8, -30, 8, 8);
    ScreenshotArchive::save(session.x().screenshot().copy(boxArea),
        QStringLiteral("save-error-") + QString::fromUtf8(QTest::currentDataTag()));
    // One box, and nothing written: no partial file, the old file as it was.
    QCOMPARE(session.x().searchWindows(QStringLiteral("^Kestrova$"), true).size(), 2);
    const QMap<QString, QByteArray> after = filesIn(seen);
    QVERIFY2(after == before, qPrintable(QStringLiteral("the folder holds ") + describe(after)));

    session.x().activate(*box);
    KestrovaSession::settle();
    QVERIFY(session.x().key(QStringLiteral("Return")));
    QTRY_VERIFY2_WITH_TIMEOUT(output.noMessageBox(), "the error box did not go away", 10000);
    KestrovaSession::settle(300);

    // The program goes on working: Copy, and a save where nothing stands in the way (past a
    // file-size limit every save of this picture fails alike).
    QVERIFY2(session.clickInMain(KestrovaSession::copyButton()), qPrintable(session.error()));
    KestrovaSession::settle(500);
    const QImage copied = session.x().clipboardImage(QStringLiteral("image/png"));
    const auto copiedOutcome = ImageComparison::againstPattern(copied, region.topLeft());
    QVERIFY2(copiedOutcome.matches, qPrintable(copiedOutcome.message));
    if (limit != Limit::FileSize) {
        const QString sound = folders.filePath(QStringLiteral("sound/after.bmp"));
        QVERIFY2(output.saveAs(sound) && output.waitForSaved(sound), qPrintable(output.error()));
        QVERIFY(output.noMessageBox());
        const auto savedOutcome = ImageComparison::againstPattern(
            QImage::fromData(TestFiles::contents(sound), "BMP"), region.topLeft());
        QVERIFY2(savedOutcome.matches, qPrintable(savedOutcome.message));
    }
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QTEST_GUILESS_MAIN(OutputFailuresE2eTest)
#include "output_failures_e2e_test.moc"
