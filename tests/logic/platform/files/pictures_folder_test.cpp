#include "platform/files/PicturesFolder.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using platform::PicturesFolder;

// The save dialog's first folder of a run: the pictures folder that the desktop's user-dirs.dirs
// names, Qt's own guess (~/Pictures) where it names none, and the home folder wherever the
// folder named does not exist.
class PicturesFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void folderOfTheFirstSave_data();
    void folderOfTheFirstSave();
};

void PicturesFolderTest::folderOfTheFirstSave_data()
{
    // What user-dirs.dirs says (no file where empty), the folders below the home folder that
    // exist, and the folder expected, below the home folder ("" for the home folder itself).
    QTest::addColumn<QByteArray>("userDirs");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("expected");

    QTest::newRow("named and there")
        << QByteArray("XDG_PICTURES_DIR=\"$HOME/图片\"\n") << QStringList { QStringLiteral("图片") }
        << QStringLiteral("图片");
    QTest::newRow("named by its full path")
        << QByteArray("XDG_PICTURES_DIR=\"@HOME@/Bilder\"\n")
        << QStringList { QStringLiteral("Bilder"), QStringLiteral("Pictures") }
        << QStringLiteral("Bilder");
    QTest::newRow("named but not there")
        << QByteArray("XDG_PICTURES_DIR=\"$HOME/图片\"\n") << QStringList {} << QString();
    QTest::newRow("not named, ~/Pictures there")
        << QByteArray("XDG_MUSIC_DIR=\"$HOME/Music\"\n")
        << QStringList { QStringLiteral("Pictures") } << QStringLiteral("Pictures");
    QTest::newRow("no user-dirs.dirs, no ~/Pictures")
        << QByteArray() << QStringList {} << QString();
}

void PicturesFolderTest::folderOfTheFirstSave()
{
    QFETCH(QByteArray, userDirs);
    QFETCH(QStringList, folders);
    QFETCH(QString, expected);

    QTemporaryDir home;
    QTemporaryDir config;
    QVERIFY(home.isValid() && config.isValid());
    for (const QString &folder : folders)
        QVERIFY(QDir(home.path()).mkpath(folder));
    if (!userDirs.isEmpty()) {
        QFile file(config.filePath(QStringLiteral("user-dirs.dirs")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(userDirs.replace("@HOME@", QFile::encodeName(home.path())));
    }
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));

    const QString wanted = expected.isEmpty() ? home.path() : home.filePath(expected);
    QCOMPARE(QDir(PicturesFolder::path()).canonicalPath(), QDir(wanted).canonicalPath());
}

QTEST_GUILESS_MAIN(PicturesFolderTest)
#include "pictures_folder_test.moc"
