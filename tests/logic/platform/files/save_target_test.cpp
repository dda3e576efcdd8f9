#include "ReferenceBitmap.h"
#include "platform/files/PictureFile.h"
#include "platform/files/SaveTarget.h"
#include "support/TestFiles.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

using platform::PlatformError;
using platform::SavePicture;
using platform::SaveTarget;

namespace {

using Way = SaveTarget::Way;

constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;
const QByteArray olderPicture = QByteArrayLiteral("an older picture");

// Root may write anywhere, so while an object of this kind lives, a test process running as
// root acts as the unprivileged user "nobody" for file access. For any other user it changes
// nothing.
class AsNobody
{
public:
    AsNobody()
    {
        if (geteuid() == 0)
            m_active = setegid(nogroup) == 0 && seteuid(nobody) == 0;
    }
    ~AsNobody()
    {
        if (m_active && (seteuid(0) != 0 || setegid(0) != 0))
            std::abort();
    }
    AsNobody(const AsNobody &) = delete;
    AsNobody &operator=(const AsNobody &) = delete;

private:
    bool m_active = false;
};

QImage picture()
{
    QImage image(23, 11, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 11, y * 23, 77));
    }
    return image;
}

bool chmodPath(const QString &path, mode_t mode)
{
    return chmod(QFile::encodeName(path).constData(), mode) == 0;
}

bool chownPath(const QString &path, uid_t user, gid_t group)
{
    return chown(QFile::encodeName(path).constData(), user, group) == 0;
}

struct stat statOf(const QString &path)
{
    struct stat info
    {
    };
    lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

// The kinds of file a save can meet under the name "target" in the folder "shared".
enum class Setup {
    Absent,
    OwnedFile,
    OwnedReadOnlyFileAsOwner,
    HardLinked,
    OtherOwner,
    WritableFileInReadOnlyFolder,
    UnwritableFileInWritableFolder,
    MissingFolder,
    Folder,
    Fifo,
    DevNull,
    LinkToFile,
    LinkToNowhere,
    LongName,
};

} // namespace

// Which way a save reaches the named file, for each kind of file, with real files: links,
// another owner, a folder the user cannot write, a FIFO and a device. Each row also saves and
// checks what the file system holds afterwards.
class SaveTargetTest : public QObject
{
    Q_OBJECT

private slots:
    void choosesTheWayForEachKindOfFile_data();
    void choosesTheWayForEachKindOfFile();
    void inPlaceSaveKeepsTheOldFileWholePastAFileSizeLimit();
    void inPlaceSaveKeepsTheOldFileWholeOnAFullDisk();
};

void SaveTargetTest::choosesTheWayForEachKindOfFile_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<bool>("asNobody");
    QTest::addColumn<Way>("way");
    // For a refusal: the error text, or empty where it is the program's own naming the kind.
    QTest::addColumn<QString>("refusal");

    QTest::newRow("absent") << Setup::Absent << true << Way::Create << QString();
    QTest::newRow("owned, one link") << Setup::OwnedFile << true << Way::Replace << QString();
    QTest::newRow("owned, read-only, as root")
        << Setup::OwnedReadOnlyFileAsOwner << false << Way::Replace << QString();
    QTest::newRow("other hard links") << Setup::HardLinked << true << Way::InPlace << QString();
    QTest::newRow("another owner, writable by all")
        << Setup::OtherOwner << true << Way::InPlace << QString();
    QTest::newRow("writable file in a read-only folder")
        << Setup::WritableFileInReadOnlyFolder << true << Way::InPlace << QString();
    QTest::newRow("unwritable file in a writable folder")
        << Setup::UnwritableFileInWritableFolder << true << Way::Refuse
        << TestFiles::systemText(EACCES);
    QTest::newRow("missing folder") << Setup::MissingFolder << true << Way::Create << QString();
    QTest::newRow("a folder") << Setup::Folder << true << Way::Refuse
                              << TestFiles::systemText(EISDIR);
    QTest::newRow("FIFO") << Setup::Fifo << true << Way::Refuse << QString();
    QTest::newRow("/dev/null") << Setup::DevNull << true << Way::Refuse << QString();
    QTest::newRow("symbolic link to a file")
        << Setup::LinkToFile << true << Way::Replace << QString();
    QTest::newRow("symbolic link to nowhere")
        << Setup::LinkToNowhere << true << Way::Refuse << TestFiles::systemText(ENOENT);
    QTest::newRow("5000-character name")
        << Setup::LongName << true << Way::Refuse << TestFiles::systemText(ENAMETOOLONG);
}

void SaveTargetTest::choosesTheWayForEachKindOfFile()
{
    QFETCH(Setup, setup);
    QFETCH(bool, asNobody);
    QFETCH(Way, way);
    QFETCH(QString, refusal);

    if (geteuid() != 0 && (setup == Setup::OtherOwner || !asNobody))
        QSKIP("needs root to give a file to another user");
    QTemporaryDir base;
    QVERIFY(base.isValid());
    QVERIFY(chmodPath(base.path(), 0755));
    const QDir folders(base.path());
    QVERIFY(folders.mkdir(QStringLiteral("shared")));
    const QString shared = folders.filePath(QStringLiteral("shared"));
    QString name = QDir(shared).filePath(QStringLiteral("target"));
    // The file that must receive the picture, where it is not `name` itself.
    QString receiver = name;
    // The user who saves owns the shared folder, as in a home folder.
    const uid_t saver = asNobody && geteuid() == 0 ? nobody : geteuid();
    const gid_t saverGroup = asNobody && geteuid() == 0 ? nogroup : getegid();
    QVERIFY(chownPath(shared, saver, saverGroup));
    auto makeOlder = [&](const QString &path, mode_t mode) {
        return TestFiles::write(path, olderPicture) && chownPath(path, saver, saverGroup)
            && chmodPath(path, mode);
    };

    switch (setup) {
    case Setup::Absent:
        break;
    case Setup::OwnedFile:
        QVERIFY(makeOlder(name, 0640));
        break;
    case Setup::OwnedReadOnlyFileAsOwner:
        QVERIFY(makeOlder(name, 0444));
        break;
    case Setup::HardLinked:
        QVERIFY(makeOlder(name, 0644));
        QVERIFY(link(QFile::encodeName(name).constData(),
                    QFile::encodeName(QDir(shared).filePath(QStringLiteral("other"))).constData())
            == 0);
        break;
    case Setup::OtherOwner:
        // Root's file in nobody's folder: nobody may write it but must not take it over.
        QVERIFY(TestFiles::write(name, olderPicture) && chmodPath(name, 0666));
        break;
    case Setup::WritableFileInReadOnlyFolder:
        QVERIFY(makeOlder(name, 0666));
        QVERIFY(chmodPath(shared, 0555));
        break;
    case Setup::UnwritableFileInWritableFolder:
        QVERIFY(makeOlder(name, 0444));
        break;
    case Setup::MissingFolder:
        name = QDir(shared).filePath(QStringLiteral("missing/target"));
        break;
    case Setup::Folder:
        QVERIFY(QDir(shared).mkdir(QStringLiteral("target")));
        break;
    case Setup::Fifo:
        QVERIFY(mkfifo(QFile::encodeName(name).constData(), 0666) == 0);
        break;
    case Setup::DevNull:
        name = QStringLiteral("/dev/null");
        break;
    case Setup::LinkToFile:
        receiver = QDir(shared).filePath(QStringLiteral("real"));
        QVERIFY(makeOlder(receiver, 0640));
        QVERIFY(QFile::link(QStringLiteral("real"), name));
        break;
    case Setup::LinkToNowhere:
        QVERIFY(QFile::link(QStringLiteral("nowhere"), name));
        break;
    case Setup::LongName:
        name = QDir(shared).filePath(QString(5000, QLatin1Char('x')));
        break;
    }
    const QStringList before = TestFiles::entries(shared);
    const struct stat old = statOf(receiver);

    std::optional<AsNobody> unprivileged;
    if (asNobody)
        unprivileged.emplace();
    const SaveTarget target = SaveTarget::choose(name);
    const PlatformError saved = SavePicture(picture(), name);
    unprivileged.reset();
    chmodPath(shared, 0755);

    QCOMPARE(target.way, way);
    if (way == Way::Refuse) {
        QVERIFY(saved.failed());
        QCOMPARE(saved.description, target.refusal.description);
        if (!refusal.isEmpty())
            QCOMPARE(saved.description, refusal);
        else
            QVERIFY2(saved.description.contains(name), qPrintable(saved.description));
        QCOMPARE(TestFiles::entries(shared), before);
        if (setup == Setup::UnwritableFileInWritableFolder)
            QCOMPARE(TestFiles::contents(name), olderPicture);
        return;
    }

    if (setup == Setup::MissingFolder) {
        // Chosen as a new file; the system then says the folder is missing.
        QCOMPARE(saved.description, TestFiles::systemText(ENOENT));
        QCOMPARE(TestFiles::entries(shared), before);
        return;
    }
    QVERIFY2(!saved.failed(), qPrintable(saved.description));
    QCOMPARE(target.path, QFileInfo(receiver).canonicalFilePath());
    QCOMPARE(TestFiles::contents(receiver), referenceBitmap(picture()));
    // Nothing beside the file: no temporary file left.
    QStringList expected = before;
    if (setup == Setup::Absent)
        expected << QStringLiteral("target");
    QCOMPARE(TestFiles::entries(shared), expected);

    const struct stat now = statOf(receiver);
    switch (way) {
    case Way::Create:
        QCOMPARE(now.st_uid, saver);
        break;
    case Way::Replace:
        QVERIFY(now.st_ino != old.st_ino);
        QCOMPARE(now.st_mode & 07777, old.st_mode & 07777);
        QCOMPARE(now.st_uid, old.st_uid);
        QCOMPARE(now.st_gid, old.st_gid);
        if (setup == Setup::LinkToFile)
            QVERIFY(QFileInfo(name).isSymLink());
        break;
    case Way::InPlace:
        // The same file: its other names, its owner and its permissions as they were.
        QCOMPARE(now.st_ino, old.st_ino);
        QCOMPARE(now.st_uid, old.st_uid);
        QCOMPARE(now.st_mode, old.st_mode);
        if (setup == Setup::HardLinked)
            QCOMPARE(TestFiles::contents(QDir(shared).filePath(QStringLiteral("other"))),
                referenceBitmap(picture()));
        break;
    case Way::Refuse:
        break;
    }
}

void SaveTargetTest::inPlaceSaveKeepsTheOldFileWholePastAFileSizeLimit()
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("target"));
    QVERIFY(TestFiles::write(name, olderPicture));
    QVERIFY(link(QFile::encodeName(name).constData(),
                QFile::encodeName(folder.filePath(QStringLiteral("other"))).constData())
        == 0);
    rlimit previous {};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &previous) == 0);
    rlimit limited = previous;
    // The bitmap is 23 x 11 pixels, some 800 bytes.
    limited.rlim_cur = 100;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &limited) == 0);
    const PlatformError saved = SavePicture(picture(), name);
    setrlimit(RLIMIT_FSIZE, &previous);

    QCOMPARE(saved.number, EFBIG);
    QCOMPARE(saved.description, TestFiles::systemText(EFBIG));
    QCOMPARE(TestFiles::contents(name), olderPicture);
    QCOMPARE(TestFiles::entries(folder.path()),
        QStringList({ QStringLiteral("other"), QStringLiteral("target") }));
}

void SaveTargetTest::inPlaceSaveKeepsTheOldFileWholeOnAFullDisk()
{
    // A private tmpfs of 64 KB, filled up but for a few blocks, holds a file with two names; the
    // save (300 x 300 pixels, some 270 KB) runs in that mount namespace through the tool, which
    // prints the error number and text. The shell then prints what the file holds.
    QTemporaryDir folder;
    const QString script
        = QStringLiteral("mount -t tmpfs -o size=64k kestrova-full \"$1\" || exit 125\n"
                         "printf 'an older picture' >\"$1/target\"\n"
                         "ln \"$1/target\" \"$1/other\"\n"
                         "head -c 40000 /dev/zero >\"$1/filler\"\n"
                         "\"$2\" \"$1/target\" 300 300 || exit 126\n"
                         "cat \"$1/other\"\n"
                         "echo\n"
                         "ls -A \"$1\"\n");
    QProcess process;
    process.start(QStringLiteral("unshare"),
        { QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
            QStringLiteral("/bin/sh"), QStringLiteral("-c"), script, QStringLiteral("sh"),
            folder.path(), QStringLiteral(KESTROVA_SAVE_PICTURE_TOOL) });
    QVERIFY(process.waitForFinished(60000));
    if (process.exitCode() == 125
        || (process.exitCode() != 0 && process.readAllStandardOutput().isEmpty()))
        QSKIP("unshare --user --mount is not allowed here, so no private full disk can be made");
    QCOMPARE(process.exitCode(), 0);
    const QStringList lines
        = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0).toInt(), ENOSPC);
    QCOMPARE(lines.value(1), TestFiles::systemText(ENOSPC));
    // Both names still show the old picture, and nothing was added beside them.
    QCOMPARE(lines.value(2), QStringLiteral("an older picture"));
    QCOMPARE(lines.mid(3, 3),
        QStringList(
            { QStringLiteral("filler"), QStringLiteral("other"), QStringLiteral("target") }));
}

QTEST_GUILESS_MAIN(SaveTargetTest)
#include "save_target_test.moc"
