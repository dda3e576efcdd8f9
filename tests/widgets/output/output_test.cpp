/*
 * Drives Save and Copy of the main window from the button click to the file, message box or
 * clipboard that results. Each test first takes a picture of a known region of the fixture's
 * desktop, and that same region is later the expected image. Saved files are judged by their raw
 * header fields and by decoding them again. Failure rows compare the whole folder tree before and
 * after the click, with identity and file-size limits held by scope objects around that click
 * alone. One message box exists before any save, so a count of 1 means nothing was reported and 2
 * means one failure was.
 */
#include "ProgramFixture.h"
#include "ScriptedDialog.h"
#include "SelectionKeys.h"
#include "forms/TestingWidgets.h"

#include "forms/CommonDialog.h"
#include "forms/MessageBox.h"
#include "support/TestFiles.h"

#include <QtTest>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>

#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

const QString dialogTitle = QStringLiteral("请输入要保存的文件名");
// Pairs of description and pattern, parted by bars. The request must carry this string unchanged.
const QString dialogFilter = QStringLiteral(
    "位图格式 (*.BMP)|*.BMP|TIF格式 (*.TIF)|*.TIF|PCX格式 (*.PCX)|*.PCX|WIF格式 (*.WIF)|*.WIF|"
    "PNG格式 (*.PNG)|*.PNG");

// Small enough to fit the viewport; its bitmap (some 32 KB) goes past a 16 KB file-size limit.
const QRect smallRegion(30, 20, 120, 90);
// Larger than the viewport both ways, so that scrolling shows only a part of it.
const QRect largeRegion(10, 10, 350, 260);

// Root may write anywhere, so while an object of this kind lives, a test process running as
// root acts as the unprivileged user "nobody" for file access; it takes its own identity back
// afterwards. For any other user it changes nothing.
class UnprivilegedScope
{
public:
    UnprivilegedScope()
    {
        if (geteuid() != 0)
            return;
        constexpr gid_t nogroup = 65534;
        constexpr uid_t nobody = 65534;
        // The group changes first: once the effective user is no longer root, the process has lost
        // the right to switch to a foreign group.
        m_active = setegid(nogroup) == 0 && seteuid(nobody) == 0;
    }
    ~UnprivilegedScope()
    {
        // Only the effective ids were changed, which is what lets the process take root back. The
        // user returns first and brings the right to set the group with it. If either call fails
        // the process stops, since the tests after it would run under the wrong identity.
        if (m_active && (seteuid(0) != 0 || setegid(0) != 0))
            std::abort();
    }
    UnprivilegedScope(const UnprivilegedScope &) = delete;
    UnprivilegedScope &operator=(const UnprivilegedScope &) = delete;

    // True when file access is checked as for an ordinary user, either because root was given up
    // or because the process never was root. When it is false, permission rows would prove
    // nothing, so the test checks it before the click.
    bool holds() const { return m_active || geteuid() != 0; }

private:
    bool m_active = false;
};

// A file-size limit (what `ulimit -f` sets) on this process while the object lives.
class FileSizeLimitScope
{
public:
    explicit FileSizeLimitScope(rlim_t bytes)
    {
        // Ends up true only if the old limit was read and the new one set, so the destructor never
        // writes back a limit that was not read.
        m_active = getrlimit(RLIMIT_FSIZE, &m_previous) == 0;
        rlimit limited = m_previous;
        // Only the soft limit is lowered. The hard limit keeps its value, so the destructor can
        // raise the soft one again without special rights.
        limited.rlim_cur = bytes;
        m_active = m_active && setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimitScope()
    {
        if (m_active)
            setrlimit(RLIMIT_FSIZE, &m_previous);
    }
    FileSizeLimitScope(const FileSizeLimitScope &) = delete;
    FileSizeLimitScope &operator=(const FileSizeLimitScope &) = delete;

    bool holds() const { return m_active; }

private:
    rlimit m_previous {};
    bool m_active = false;
};

// Every file below `folder` with its contents.
QMap<QString, QByteArray> tree(const QString &folder)
{
    // Keys are paths relative to the folder. QFileInfo follows links, so a link to nowhere counts
    // as neither folder nor regular file and gets the fixed text below.
    QMap<QString, QByteArray> files;
    for (const QString &entry : TestFiles::entries(folder)) {
        const QString path = QDir(folder).filePath(entry);
        if (QFileInfo(path).isDir()) {
            // Files of a subfolder get its name in front: b.bmp inside a becomes a/b.bmp. An empty
            // subfolder leaves no key.
            const auto inner = tree(path);
            for (auto it = inner.begin(); it != inner.end(); ++it)
                files.insert(entry + QLatin1Char('/') + it.key(), it.value());
        } else if (!QFileInfo(path).isFile()) {
            // Opening a FIFO would wait for a writer; its kind is what must stay.
            files.insert(entry, QByteArrayLiteral("(not a regular file)"));
        } else {
            files.insert(entry, TestFiles::contents(path));
        }
    }
    return files;
}

// Bitmap headers store numbers with the low byte first, whatever the machine's own order. There is
// no range check here: the caller must know that four bytes exist from this offset on.
quint32 u32At(const QByteArray &data, qsizetype at)
{
    return qFromLittleEndian<quint32>(data.constData() + at);
}

quint16 u16At(const QByteArray &data, qsizetype at)
{
    return qFromLittleEndian<quint16>(data.constData() + at);
}

// Reads the bitmap's headers from the layout of the format, not from the writer: an empty
// string when they describe an uncompressed Windows bitmap of `size` that fills the file exactly.
QString headerProblem(const QByteArray &data, QSize size)
{
    // 14 bytes of file header and 40 of info header. The last field read below ends at byte 34, so
    // this one test covers all the reads that follow.
    if (data.size() < 54)
        return QStringLiteral("%1 bytes, shorter than the headers").arg(data.size());
    if (!data.startsWith("BM"))
        return QStringLiteral("no BM signature");
    if (u32At(data, 2) != quint32(data.size()))
        return QStringLiteral("file size field %1, file %2").arg(u32At(data, 2)).arg(data.size());
    const quint32 pixelOffset = u32At(data, 10);
    // Newer info headers are longer but begin with the same fields, so any length from 40 up is
    // accepted.
    if (u32At(data, 14) < 40)
        return QStringLiteral("info header of %1 bytes").arg(u32At(data, 14));
    // Both sizes are signed. A negative height means that the rows are stored from the top down,
    // so only its absolute value is compared.
    const qint32 width = qint32(u32At(data, 18));
    const qint32 height = qint32(u32At(data, 22));
    if (width != size.width() || std::abs(height) != size.height())
        return QStringLiteral("size %1 x %2").arg(width).arg(height);
    const int bits = u16At(data, 28);
    if (u16At(data, 26) != 1 || (bits != 24 && bits != 32))
        return QStringLiteral("planes %1, %2 bits").arg(u16At(data, 26)).arg(bits);
    if (u32At(data, 30) != 0)
        return QStringLiteral("compression %1").arg(u32At(data, 30));
    // Each row is padded to a multiple of four bytes. At 350 pixels and 24 bits that is (8400 +
    // 31) / 32 = 263 words, or 1052 bytes, for 1050 bytes of pixels.
    const qsizetype stride = ((qsizetype(width) * bits + 31) / 32) * 4;
    // Pixel data has to end exactly where the file does, so both a cut-off file and trailing bytes
    // are found. With 120 x 90 pixels, 24 bits and an offset of 54, the sum is 54 + 360 * 90 =
    // 32454.
    if (qsizetype(pixelOffset) + stride * size.height() != data.size())
        return QStringLiteral("pixels from %1, %2 bytes a row, file %3")
            .arg(pixelOffset)
            .arg(stride)
            .arg(data.size());
    return {};
}

// Qt's BMP reader owes nothing to the program's writer.
QImage decoded(const QByteArray &data)
{
    // QImage compares formats as well as pixels, so the result is brought to the format used for
    // comparison. Data that cannot be read gives a null image, which equals no real picture.
    return QImage::fromData(data, "BMP").convertToFormat(QImage::Format_RGB32);
}

// Leaves the program with exactly the desktop's pixels in its picture box, so a later difference
// comes from saving or copying and not from the capture.
void startWithPicture(ProgramFixture &fixture, const QRect &region)
{
    fixture.start();
    QVERIFY(SelectionKeys::take(fixture, region));
    QCOMPARE(fixture.program->main.picS.picture(), fixture.desktop.copy(region));
}

// Needs a picture larger than the viewport both ways, or the scroll bars are not there. The
// negative position at the end proves that the picture's top-left part is out of view, so output
// taken from the visible part alone would differ.
void scrollToTheFarCorner(Program &program)
{
    QVERIFY(program.main.HScroll.isVisible() && program.main.VScroll.isVisible());
    program.main.HScroll.setValue(program.main.HScroll.max());
    program.main.VScroll.setValue(program.main.VScroll.max());
    QVERIFY(program.main.picS.left() < 0 && program.main.picS.top() < 0);
}

// The mouse events are delivered before the call returns, so a test can check the outcome straight
// afterwards.
void click(forms::CommandButton &button)
{
    QVERIFY(button.isVisible());
    QTest::mouseClick(forms::widgetOf(button), Qt::LeftButton);
}

// The clipboard as another program would have left it: text, a link, rich text and a format of
// its own.
void fillClipboardAsAnotherProgram()
{
    auto *data = new QMimeData;
    data->setText(QStringLiteral("text from another program"));
    data->setUrls({ QUrl(QStringLiteral("file:///tmp/somewhere.txt")) });
    data->setHtml(QStringLiteral("<b>rich text</b>"));
    data->setData(QStringLiteral("application/x-another-program"), QByteArrayLiteral("its data"));
    // The clipboard takes ownership of the data object, which is why it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    // Makes sure there is something for Copy to replace; otherwise the absence of text afterwards
    // would prove nothing.
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasText());
}

// What stands in the way of the save in a failure row. MissingFolder, FolderIsAFile and LongName
// come about through the row's name and existing file alone; the others need a step of their own
// in the test.
enum class Condition {
    MissingFolder,
    FolderIsAFile,
    NoWritePermission,
    FileSizeLimit,
    DialogFails,
    NamedFolder,
    LongName,
    ReadOnlyFile,
    Fifo,
    Device,
    LinkToNowhere,
};

QString notRegularText(const QString &name, const QString &kind)
{
    // The form of arg with two strings fills both places in one pass, so a percent sign in the
    // file name is not taken for a place marker.
    return QStringLiteral("“%1”不是普通文件，而是%2：图片只能保存为普通文件。").arg(name, kind);
}

} // namespace

// QtTest runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once for each row.
class OutputTest : public QObject
{
    Q_OBJECT

private slots:
    void saveWritesThePictureAsBitmap_data();
    void saveWritesThePictureAsBitmap();
    void dialogGetsTitleFilterAndAnEmptyNameEachTime();
    void cancelWritesNothingAndShowsNothing();
    void failureShowsTheSystemsTextAndKeepsFiles_data();
    void failureShowsTheSystemsTextAndKeepsFiles();

    void copyLeavesThePictureAlone_data();
    void copyLeavesThePictureAlone();
};

void OutputTest::saveWritesThePictureAsBitmap_data()
{
    // The name decides only where the file goes: every row expects bitmap data, whatever extension
    // is given.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("region");
    QTest::addColumn<bool>("scrolled");

    QTest::newRow("bitmap extension") << QStringLiteral("picture.bmp") << smallRegion << false;
    QTest::newRow("an extension no encoder knows gets bitmap data")
        << QStringLiteral("picture.PCX") << smallRegion << false;
    QTest::newRow("no extension") << QStringLiteral("picture") << smallRegion << false;
    QTest::newRow("spaces and Chinese characters")
        << QStringLiteral("屏幕 截图 一") << smallRegion << false;
    QTest::newRow("whole picture, however scrolled")
        << QStringLiteral("large.BMP") << largeRegion << true;
}

void OutputTest::saveWritesThePictureAsBitmap()
{
    QFETCH(QString, name);
    QFETCH(QRect, region);
    QFETCH(bool, scrolled);

    ProgramFixture fixture;
    startWithPicture(fixture, region);
    Program &p = *fixture.program;
    if (scrolled)
        scrollToTheFarCorner(p);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Has to exist before the click, since the handler it installs is what answers the save
    // dialog.
    ScriptedDialog dialog;
    dialog.accept(folder.filePath(name));

    click(p.main.cmdSave);

    QCOMPARE(dialog.requests.size(), 1);
    // Exactly the name returned, nothing beside it, and no box beyond the greeting.
    QCOMPARE(TestFiles::entries(folder.path()), QStringList { name });
    QCOMPARE(fixture.boxes.size(), 1);
    const QByteArray data = TestFiles::contents(folder.filePath(name));
    // The headers come before the pixels, so a malformed file is reported with the field that is
    // wrong and not just as a different image.
    const QString problem = headerProblem(data, region.size());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(decoded(data), fixture.desktop.copy(region));
}

void OutputTest::dialogGetsTitleFilterAndAnEmptyNameEachTime()
{
    ProgramFixture fixture;
    startWithPicture(fixture, smallRegion);
    Program &p = *fixture.program;
    QTemporaryDir folder;
    ScriptedDialog dialog;

    dialog.accept(folder.filePath(QStringLiteral("first.bmp")));
    click(p.main.cmdSave);
    // The dialog component keeps the name it returned until the next save empties it.
    QCOMPARE(p.main.CD_File.fileName(), folder.filePath(QStringLiteral("first.bmp")));
    dialog.accept(folder.filePath(QStringLiteral("second.bmp")));
    click(p.main.cmdSave);

    QCOMPARE(dialog.requests.size(), 2);
    // The second request is the telling one: the component held the path of first.bmp just before
    // it, and that path must not be offered again.
    for (const platform::SaveDialogRequest &request : dialog.requests) {
        QCOMPARE(request.title, dialogTitle);
        QCOMPARE(request.filter, dialogFilter);
        QCOMPARE(request.fileName, QString());
    }
    QCOMPARE(TestFiles::entries(folder.path()),
        QStringList({ QStringLiteral("first.bmp"), QStringLiteral("second.bmp") }));
}

void OutputTest::cancelWritesNothingAndShowsNothing()
{
    ProgramFixture fixture;
    startWithPicture(fixture, smallRegion);
    Program &p = *fixture.program;
    QTemporaryDir folder;
    ScriptedDialog dialog;
    // A first save leaves its name in the dialog component; a cancelled second one must not
    // write there again.
    const QString earlier = folder.filePath(QStringLiteral("earlier.bmp"));
    dialog.accept(earlier);
    click(p.main.cmdSave);
    // With the first file gone, anything found in the folder at the end must come from the
    // cancelled save.
    QVERIFY(QFile::remove(earlier));

    dialog.cancel();
    click(p.main.cmdSave);

    // Two requests show that the second click did reach the dialog, so the empty folder is due to
    // the cancelling.
    QCOMPARE(dialog.requests.size(), 2);
    QVERIFY(TestFiles::entries(folder.path()).isEmpty());
    QCOMPARE(fixture.boxes.size(), 1);
}

void OutputTest::failureShowsTheSystemsTextAndKeepsFiles_data()
{
    QTest::addColumn<Condition>("condition");
    QTest::addColumn<QString>("name");
    // A file that is already there when the save starts and must come out of it unchanged.
    QTest::addColumn<QString>("existing");
    // The whole text expected in the message box. Most rows take it from the system's own error
    // number, so it follows the system's wording.
    QTest::addColumn<QString>("text");

    QTest::newRow("missing folder")
        << Condition::MissingFolder << QStringLiteral("missing/picture.bmp") << QString()
        << TestFiles::systemText(ENOENT);
    QTest::newRow("a file where the folder should be")
        << Condition::FolderIsAFile << QStringLiteral("notes.txt/picture.bmp")
        << QStringLiteral("notes.txt") << TestFiles::systemText(ENOTDIR);
    QTest::newRow("folder without write permission")
        << Condition::NoWritePermission << QStringLiteral("locked/picture.bmp") << QString()
        << TestFiles::systemText(EACCES);
    QTest::newRow("read-only file") << Condition::ReadOnlyFile << QStringLiteral("kept.bmp")
                                    << QStringLiteral("kept.bmp") << TestFiles::systemText(EACCES);
    QTest::newRow("a folder as the name") << Condition::NamedFolder << QStringLiteral("folder")
                                          << QString() << TestFiles::systemText(EISDIR);
    // Far beyond the 255 bytes that common file systems allow for one name.
    QTest::newRow("5000-character name") << Condition::LongName << QString(5000, QLatin1Char('n'))
                                         << QString() << TestFiles::systemText(ENAMETOOLONG);
    QTest::newRow("FIFO") << Condition::Fifo << QStringLiteral("fifo") << QString() << QString();
    // QDir::filePath returns an absolute name as it is, so this row reaches the real device and
    // not a file in the temporary folder.
    QTest::newRow("device") << Condition::Device << QStringLiteral("/dev/null") << QString()
                            << notRegularText(
                                   QStringLiteral("/dev/null"), QStringLiteral("字符设备"));
    // The save must fail and not create nowhere.bmp through the link; a new file there would show
    // up in the tree comparison.
    QTest::newRow("symbolic link to nowhere")
        << Condition::LinkToNowhere << QStringLiteral("link.bmp") << QString()
        << TestFiles::systemText(ENOENT);
    // On passing the limit the system also sends SIGXFSZ. The write returns EFBIG only in a
    // process that ignores or catches that signal; by default it ends the process.
    QTest::newRow("file-size limit over an existing file")
        << Condition::FileSizeLimit << QStringLiteral("kept.bmp") << QStringLiteral("kept.bmp")
        << TestFiles::systemText(EFBIG);
    // This text is used twice: the scripted dialog reports it as its failure, and the message box
    // must then show it.
    QTest::newRow("the dialog fails")
        << Condition::DialogFails << QStringLiteral("picture.bmp") << QString()
        << QStringLiteral("The dialog could not be shown.");
}

void OutputTest::failureShowsTheSystemsTextAndKeepsFiles()
{
    QFETCH(Condition, condition);
    QFETCH(QString, name);
    QFETCH(QString, existing);
    QFETCH(QString, text);

    ProgramFixture fixture;
    startWithPicture(fixture, smallRegion);
    Program &p = *fixture.program;
    QTemporaryDir base;
    QVERIFY(base.isValid());
    // The unprivileged user may enter the folder and read it; only the locked folder inside
    // stands in its way.
    QVERIFY(QFile::setPermissions(base.path(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::ExeOther));
    const QDir folder(base.path());
    if (condition == Condition::NoWritePermission)
        QVERIFY(folder.mkdir(QStringLiteral("locked")));
    if (condition == Condition::NamedFolder)
        QVERIFY(folder.mkdir(name));
    if (condition == Condition::Fifo) {
        QVERIFY(mkfifo(QFile::encodeName(folder.filePath(name)).constData(), 0666) == 0);
        // The message names the full path, which is known only once the temporary folder exists,
        // so the empty text from the table is replaced here.
        text = notRegularText(folder.filePath(name), QStringLiteral("命名管道（FIFO）"));
    }
    if (condition == Condition::LinkToNowhere)
        QVERIFY(QFile::link(QStringLiteral("nowhere.bmp"), folder.filePath(name)));
    if (!existing.isEmpty()) {
        QVERIFY(TestFiles::write(folder.filePath(existing), QByteArrayLiteral("an older picture")));
        // Anyone may write the old file itself: only the condition stands in the way.
        QVERIFY(QFile::setPermissions(folder.filePath(existing),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                | QFile::ReadOther | QFile::WriteOther));
    }
    // Comes after the file has been written and opened to everyone above, because it takes away
    // the write permission which that step needs and sets.
    if (condition == Condition::ReadOnlyFile) {
        QVERIFY(QFile::setPermissions(
            folder.filePath(existing), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    if (condition == Condition::NoWritePermission) {
        QVERIFY(QFile::setPermissions(folder.filePath(QStringLiteral("locked")),
            QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                | QFile::ReadOther | QFile::ExeOther));
    }
    // Taken once the set-up is complete, so that the only change it can reveal is one made by the
    // save.
    const QMap<QString, QByteArray> before = tree(base.path());

    ScriptedDialog dialog;
    if (condition == Condition::DialogFails)
        dialog.fail(text);
    else
        dialog.accept(folder.filePath(name));
    {
        // Both scopes end with this block, so the checks and the second save below run with the
        // process's own identity and file-size limit.
        std::optional<UnprivilegedScope> unprivileged;
        std::optional<FileSizeLimitScope> limited;
        if (condition == Condition::NoWritePermission || condition == Condition::ReadOnlyFile
            || condition == Condition::Device) {
            // Root passes permission checks, so neither the locked folder nor the read-only file
            // would stop it. In the device row the save likewise runs without root's rights over
            // /dev.
            unprivileged.emplace();
            QVERIFY(unprivileged->holds());
        }
        // 16384 bytes is less than the bitmap's size, so the limit is met partway through the data
        // and not at the opening of the file. The old picture must survive even that.
        if (condition == Condition::FileSizeLimit) {
            // The bitmap of 120 x 90 pixels is some 32 KB.
            limited.emplace(16 * 1024);
            QVERIFY(limited->holds());
        }
        click(p.main.cmdSave);
    }

    // One box: the system's text alone, the application's title, OK only and no icon.
    QCOMPARE(fixture.boxes.size(), 2);
    const forms::MessageBoxRequest &box = fixture.boxes.last();
    QCOMPARE(box.text, text);
    QCOMPARE(box.title, QStringLiteral("Kestrova"));
    QCOMPARE(box.style, forms::vbOKOnly);
    // No partial file, and what was there before is there unchanged.
    QCOMPARE(tree(base.path()), before);
    // Gives the write permission back before the temporary folder is cleared away. Rows without a
    // locked folder make this call fail harmlessly, so its result is not checked.
    QFile::setPermissions(folder.filePath(QStringLiteral("locked")),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The program stays usable: the next save into a sound folder works.
    dialog.accept(folder.filePath(QStringLiteral("after.bmp")));
    click(p.main.cmdSave);
    // Still 2: the second save has added no box of its own.
    QCOMPARE(fixture.boxes.size(), 2);
    QCOMPARE(decoded(TestFiles::contents(folder.filePath(QStringLiteral("after.bmp")))),
        fixture.desktop.copy(smallRegion));
}

void OutputTest::copyLeavesThePictureAlone_data()
{
    QTest::addColumn<QRect>("region");
    QTest::addColumn<bool>("scrolled");

    QTest::newRow("as shown") << smallRegion << false;
    QTest::newRow("whole picture, however scrolled") << largeRegion << true;
}

void OutputTest::copyLeavesThePictureAlone()
{
    QFETCH(QRect, region);
    QFETCH(bool, scrolled);

    ProgramFixture fixture;
    startWithPicture(fixture, region);
    Program &p = *fixture.program;
    if (scrolled)
        scrollToTheFarCorner(p);
    // Comes after the capture and just before Copy, so the foreign formats are what Copy finds on
    // the clipboard.
    fillClipboardAsAnotherProgram();

    click(p.main.cmdCopy);
    // A second Copy in a row still leaves one picture.
    click(p.main.cmdCopy);

    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    // The name under which QMimeData lists image data. Comparing the whole list means that any
    // format left over from the other program, or added beside the picture, fails the test.
    QCOMPARE(data->formats(), QStringList { QStringLiteral("application/x-qt-image") });
    QVERIFY(!data->hasText() && !data->hasUrls() && !data->hasHtml());
    // For the scrolled row this is the full 350 x 260 region, not the part in view.
    QCOMPARE(qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32),
        fixture.desktop.copy(region));
    QCOMPARE(fixture.boxes.size(), 1);
}

// Supplies main with an application object, which the widgets and the clipboard need. The include
// after it brings in the meta-object code for the Q_OBJECT class defined in this source.
QTEST_MAIN(OutputTest)
#include "output_test.moc"
