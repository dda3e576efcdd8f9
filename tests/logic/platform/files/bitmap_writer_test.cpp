#include "ReferenceBitmap.h"
#include "platform/files/PictureFile.h"
#include "support/TestFiles.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

using namespace platform;

namespace {

QImage noisePicture(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    QRandomGenerator random(quint32(width * 1000 + height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, random.generate());
    }
    return picture.convertToFormat(format);
}

quint32 u32At(const QByteArray &data, qsizetype at)
{
    return qFromLittleEndian<quint32>(data.constData() + at);
}

quint16 u16At(const QByteArray &data, qsizetype at)
{
    return qFromLittleEndian<quint16>(data.constData() + at);
}

// An independent reading of the file, written from the layout of the format rather than from
// the encoder: every header field the program's readers rely on, the padding, and the pixels.
// Returns an empty string when the file is a correct 24-bit bitmap of `picture`.
QString checkBitmap(const QByteArray &data, const QImage &picture)
{
    const int width = picture.width();
    const int height = picture.height();
    const qsizetype stride = ((qsizetype(width) * 24 + 31) / 32) * 4;
    if (data.size() < 54)
        return QStringLiteral("file shorter than its headers");
    if (data[0] != 'B' || data[1] != 'M')
        return QStringLiteral("no BM signature");
    if (u32At(data, 2) != quint32(data.size()))
        return QStringLiteral("file size field %1, file has %2")
            .arg(u32At(data, 2))
            .arg(data.size());
    if (u16At(data, 6) != 0 || u16At(data, 8) != 0)
        return QStringLiteral("reserved fields not zero");
    if (u32At(data, 10) != 54)
        return QStringLiteral("pixel offset %1").arg(u32At(data, 10));
    if (u32At(data, 14) != 40)
        return QStringLiteral("info header size %1").arg(u32At(data, 14));
    if (qint32(u32At(data, 18)) != width || qint32(u32At(data, 22)) != height)
        return QStringLiteral("size %1 x %2")
            .arg(qint32(u32At(data, 18)))
            .arg(qint32(u32At(data, 22)));
    if (u16At(data, 26) != 1 || u16At(data, 28) != 24)
        return QStringLiteral("planes %1, bits %2").arg(u16At(data, 26)).arg(u16At(data, 28));
    if (u32At(data, 30) != 0)
        return QStringLiteral("compression %1, not BI_RGB").arg(u32At(data, 30));
    if (u32At(data, 34) != quint32(stride * height))
        return QStringLiteral("image size field %1").arg(u32At(data, 34));
    if (data.size() != 54 + stride * height)
        return QStringLiteral("file is %1 bytes, rows need %2")
            .arg(data.size())
            .arg(stride * height);
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row; // bottom-up
        const qsizetype line = 54 + stride * row;
        for (int x = 0; x < width; ++x) {
            const qsizetype at = line + qsizetype(x) * 3;
            const QRgb stored = qRgb(uchar(data[at + 2]), uchar(data[at + 1]), uchar(data[at]));
            if (stored != (picture.pixel(x, y) | 0xff000000u))
                return QStringLiteral("pixel (%1, %2) differs").arg(x).arg(y);
        }
        for (qsizetype pad = line + qsizetype(width) * 3; pad < line + stride; ++pad) {
            if (data[pad] != 0)
                return QStringLiteral("padding of row %1 not zero").arg(row);
        }
    }
    return {};
}

void writeFile(const QString &fileName, const QByteArray &data)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data), data.size());
}

struct ToolResult
{
    bool ran = false;
    int number = 0;
    QString description;
};

enum class ToolLimit { FileSize, UnprivilegedUser };

// Runs save_picture_tool in a fresh process. A file-size limit is set there with SIGXFSZ back at
// its default (deadly) disposition, so only SavePicture itself can keep the process alive.
// Running as an unprivileged user is how a test running as root meets file permissions at all.
// The tool as the unprivileged user can start it: a build folder below a private one (a clone
// in root's home, say) is out of that user's reach, so the tool is copied to a folder it can
// reach, once per run.
QString toolFor(ToolLimit limit)
{
    const QString built = QStringLiteral(KESTROVA_SAVE_PICTURE_TOOL);
    if (limit != ToolLimit::UnprivilegedUser)
        return built;
    static QTemporaryDir reachable;
    static QString copy;
    if (copy.isEmpty() && reachable.isValid()) {
        const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
            | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        const QString target = reachable.filePath(QStringLiteral("save_picture_tool"));
        if (QFile::setPermissions(reachable.path(), open) && QFile::copy(built, target)
            && QFile::setPermissions(target, open))
            copy = target;
    }
    return copy.isEmpty() ? built : copy;
}

ToolResult runTool(const QString &fileName, int width, int height, ToolLimit limit)
{
    QProcess process;
    process.setProgram(toolFor(limit));
    process.setArguments({ fileName, QString::number(width), QString::number(height) });
    process.setChildProcessModifier([limit] {
        signal(SIGXFSZ, SIG_DFL);
        if (limit == ToolLimit::FileSize) {
            const rlimit fileSize { 64 * 1024, 64 * 1024 };
            setrlimit(RLIMIT_FSIZE, &fileSize);
        } else {
            constexpr gid_t nogroup = 65534;
            constexpr uid_t nobody = 65534;
            if (setgroups(0, nullptr) != 0 || setgid(nogroup) != 0 || setuid(nobody) != 0)
                _exit(3);
        }
    });
    process.start();
    ToolResult result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning() << "save_picture_tool:" << process.exitStatus() << process.exitCode()
                   << process.readAllStandardError();
        return result;
    }
    const QStringList lines
        = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    result.ran = lines.size() >= 2;
    result.number = lines.value(0).toInt();
    result.description = lines.value(1);
    return result;
}

} // namespace

class BitmapWriterTest : public QObject
{
    Q_OBJECT

private slots:
    void encodesBitmap_data();
    void encodesBitmap();

    void savesUnderExactlyTheGivenName_data();
    void savesUnderExactlyTheGivenName();
    void replacesAnExistingFile();
    void failsForAMissingFolder();
    void folderWithoutWritePermissionTakesNoNewFile();
    void failsPastTheFileSizeLimit();
    void failsForANullPicture();
};

void BitmapWriterTest::encodesBitmap_data()
{
    QTest::addColumn<QImage>("picture");

    // Widths 1 to 4 need every amount of row padding; 16 and 17 and the large odd size also
    // cross the sixteen-pixel steps of the fast packer.
    for (const int width : { 1, 2, 3, 4, 5, 16, 17 })
        QTest::addRow("%d x 3", width) << noisePicture(width, 3);
    QTest::newRow("333 x 77") << noisePicture(333, 77);
    QTest::newRow("1 x 1") << noisePicture(1, 1);
    QTest::newRow("ARGB32, alpha dropped") << noisePicture(7, 5, QImage::Format_ARGB32);
    QTest::newRow("RGB888, converted") << noisePicture(9, 4, QImage::Format_RGB888);
}

void BitmapWriterTest::encodesBitmap()
{
    QFETCH(QImage, picture);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString fileName = folder.filePath(QStringLiteral("picture.bmp"));
    const PlatformError error = SavePicture(picture, fileName);
    QVERIFY2(!error.failed(), qPrintable(error.description));
    const QByteArray data = TestFiles::contents(fileName);
    QCOMPARE(data, referenceBitmap(picture));
    const QString problem = checkBitmap(data, picture);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // Qt's own reader, as a second opinion that owes nothing to the encoder or to the check.
    const QImage decoded = QImage::fromData(data, "BMP").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(decoded.size(), picture.size());
    const QImage expected = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            QCOMPARE(decoded.pixel(x, y), expected.pixel(x, y) | 0xff000000u);
    }
}

void BitmapWriterTest::savesUnderExactlyTheGivenName_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("no extension") << QStringLiteral("picture");
    QTest::newRow("bitmap extension") << QStringLiteral("picture.bmp");
    QTest::newRow("an extension no encoder knows") << QStringLiteral("picture.PCX");
    QTest::newRow("spaces") << QStringLiteral("my screen picture.BMP");
    QTest::newRow("Chinese characters") << QStringLiteral("屏幕 截图.BMP");
    QTest::newRow("dot file") << QStringLiteral(".picture");
}

void BitmapWriterTest::savesUnderExactlyTheGivenName()
{
    QFETCH(QString, name);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QImage picture = noisePicture(31, 7);
    const PlatformError error = SavePicture(picture, folder.filePath(name));
    QVERIFY2(!error.failed(), qPrintable(error.description));
    QCOMPARE(error.number, 0);
    QCOMPARE(TestFiles::entries(folder.path()), QStringList { name });
    QCOMPARE(TestFiles::contents(folder.filePath(name)), referenceBitmap(picture));
}

void BitmapWriterTest::replacesAnExistingFile()
{
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("picture.bmp"));
    writeFile(fileName, QByteArrayLiteral("an older picture"));
    const QImage picture = noisePicture(5, 5);
    QVERIFY(!SavePicture(picture, fileName).failed());
    QCOMPARE(TestFiles::contents(fileName), referenceBitmap(picture));
    QCOMPARE(TestFiles::entries(folder.path()), QStringList { QStringLiteral("picture.bmp") });
}

void BitmapWriterTest::failsForAMissingFolder()
{
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("missing/picture.bmp"));
    const PlatformError error = SavePicture(noisePicture(5, 5), fileName);
    QVERIFY(error.failed());
    QVERIFY(error.number != 0);
    QCOMPARE(error.description, TestFiles::systemText(ENOENT));
    QVERIFY(TestFiles::entries(folder.path()).isEmpty());
}

void BitmapWriterTest::folderWithoutWritePermissionTakesNoNewFile()
{
    QTemporaryDir base;
    // Others may enter the base folder, so that an unprivileged user meets exactly one
    // obstacle: the folder it may read but not write.
    QVERIFY(QFile::setPermissions(base.path(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther
            | QFile::ReadGroup | QFile::ExeGroup));
    const QString folder = base.filePath(QStringLiteral("read-only"));
    QVERIFY(QDir().mkdir(folder));
    const QString kept = QDir(folder).filePath(QStringLiteral("kept.bmp"));
    writeFile(kept, QByteArrayLiteral("an older picture"));
    // The old file itself may be written by anyone: only the folder stands in the way.
    QVERIFY(QFile::setPermissions(kept,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther
            | QFile::ReadGroup | QFile::WriteGroup));
    QVERIFY(QFile::setPermissions(folder,
        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup
            | QFile::ExeGroup));

    const QString newName = QDir(folder).filePath(QStringLiteral("new.bmp"));
    // A new file cannot be made there; the old file, which its user may write, is written in
    // place, as a plain write would do.
    QList<PlatformError> errors;
    const QImage picture = noisePicture(20, 20);
    if (geteuid() == 0) {
        // Root writes anywhere, so the attempts are made by the unprivileged user "nobody".
        for (const QString &name : { newName, kept }) {
            const ToolResult result = runTool(name, 20, 20, ToolLimit::UnprivilegedUser);
            QVERIFY(result.ran);
            errors.append({ result.number, result.description });
        }
    } else {
        errors.append(SavePicture(picture, newName));
        errors.append(SavePicture(picture, kept));
    }
    QVERIFY(errors[0].failed());
    QCOMPARE(errors[0].description, TestFiles::systemText(EACCES));
    QVERIFY2(!errors[1].failed(), qPrintable(errors[1].description));
    QCOMPARE(TestFiles::entries(folder), QStringList { QStringLiteral("kept.bmp") });
    QCOMPARE(QImage::fromData(TestFiles::contents(kept), "BMP").size(), QSize(20, 20));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void BitmapWriterTest::failsPastTheFileSizeLimit()
{
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("existing.bmp"));
    writeFile(fileName, QByteArrayLiteral("an older picture"));

    // 300 x 300 pixels are some 270 KB, well past the tool's 64 KB limit.
    const ToolResult result = runTool(fileName, 300, 300, ToolLimit::FileSize);
    QVERIFY2(result.ran, "the tool did not survive the file-size limit");
    QCOMPARE(result.number, EFBIG);
    QCOMPARE(result.description, TestFiles::systemText(EFBIG));
    QCOMPARE(TestFiles::contents(fileName), QByteArrayLiteral("an older picture"));
    QCOMPARE(TestFiles::entries(folder.path()), QStringList { QStringLiteral("existing.bmp") });
}

void BitmapWriterTest::failsForANullPicture()
{
    QTemporaryDir folder;
    const PlatformError error = SavePicture(QImage(), folder.filePath(QStringLiteral("x.bmp")));
    QVERIFY(error.failed());
    QVERIFY(!error.description.isEmpty());
    QVERIFY(TestFiles::entries(folder.path()).isEmpty());
}

QTEST_GUILESS_MAIN(BitmapWriterTest)
#include "bitmap_writer_test.moc"
