/*
 * Drives the running program through its main window and save dialog, then judges the results from
 * outside: the bytes of the saved files and what the clipboard hands over. Each test starts its
 * own KestrovaSession with an OutputSession on top, captures the same region and compares the
 * resulting pictures with the pattern at that region's origin. One test runs over a table of file
 * names and formats, one prepares a home folder and locale before the start, and one follows the
 * clipboard from foreign text to the captured picture.
 */
#include "OutputSession.h"
#include "harness/ImageComparison.h"
#include "harness/ScreenshotArchive.h"
#include "session/KestrovaSession.h"
#include "support/TestFiles.h"

#include <QtTest>

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

// Small enough for the main window's viewport, away from the first selection's marks.
const QRect region(100, 60, 150, 110);

} // namespace

// Save and Copy in the real program, through the real save dialog and the real clipboard,
// checked against the known desktop pattern.
class OutputE2eTest : public QObject
{
    Q_OBJECT

private slots:
    void saveWritesTheCaptureAsBitmap_data();
    void saveWritesTheCaptureAsBitmap();
    void dialogOpensChineseInThePicturesFolder();
    void copyPutsOnlyTheCaptureOnTheClipboard();
};

// Qt Test pairs this with the function of the same name without the suffix, which runs once per
// row, each time with a new session and folder.
void OutputE2eTest::saveWritesTheCaptureAsBitmap_data()
{
    QTest::addColumn<QString>("name");
    // Index in the dialog's type list; 0 leaves the type as the dialog opens with it, so the
    // chooser is not touched.
    QTest::addColumn<int>("type");
    // Base name for the archived pictures: "save-dialog" becomes "save-dialog-empty" and
    // "save-dialog-typed".
    QTest::addColumn<QString>("screenshots");
    // What the file must hold: the format follows the name typed, not the type chosen.
    QTest::addColumn<QByteArray>("format");

    QTest::newRow("bitmap extension")
        << QStringLiteral("picture.bmp") << 0 << QStringLiteral("save-dialog") << QByteArray("bmp");
    QTest::newRow("TIF chosen and typed gets TIFF data")
        << QStringLiteral("picture.TIF") << 1 << QStringLiteral("save-dialog-types")
        << QByteArray("tiff");
    QTest::newRow("PNG typed, bitmap type chosen")
        << QStringLiteral("picture.png") << 0 << QStringLiteral("save-dialog-png")
        << QByteArray("png");
    QTest::newRow("WebP typed gets lossless WebP data")
        << QStringLiteral("picture.webp") << 0 << QStringLiteral("save-dialog-webp")
        << QByteArray("webp");
    // With no extension to go by, the data is a bitmap and the name stays as typed, without one
    // being added.
    QTest::newRow("spaces, Chinese and no extension")
        << QStringLiteral("屏幕 截图 一") << 0 << QStringLiteral("save-dialog-chinese-name")
        << QByteArray("bmp");
}

void OutputE2eTest::saveWritesTheCaptureAsBitmap()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(QString, screenshots);
    QFETCH(QByteArray, format);

    KestrovaSession session;
    OutputSession output(session);
    QVERIFY2(session.start(), qPrintable(session.error()));
    QVERIFY2(output.captureFirst(region), qPrintable(output.error()));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());

    const auto dialog = output.openSaveDialog();
    QVERIFY2(dialog, qPrintable(output.error()));
    if (type == 0)
        ScreenshotArchive::save(session.x().screenshot(), screenshots + QStringLiteral("-empty"));
    // The full path is typed, so the file lands in the temporary folder whatever folder the dialog
    // shows.
    QVERIFY2(output.typeText(folder.filePath(name)), qPrintable(output.error()));
    // The type is chosen after the name is typed, so the check of the folder's entries below also
    // shows that "picture.TIF" kept its spelling.
    if (type != 0)
        QVERIFY2(output.chooseType(type, screenshots), qPrintable(output.error()));
    ScreenshotArchive::save(session.x().screenshot(), screenshots + QStringLiteral("-typed"));
    QVERIFY2(output.acceptDialog(), qPrintable(output.error()));
    QVERIFY2(output.waitForSaved(folder.filePath(name)), qPrintable(output.error()));

    QVERIFY(output.noMessageBox());
    // The exact list catches both a changed name and a leftover partial file.
    QCOMPARE(TestFiles::entries(folder.path()), QStringList { name });
    const QByteArray data = TestFiles::contents(folder.filePath(name));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // The format is read from the data itself; the buffer carries no file name that could suggest
    // one.
    QCOMPARE(QImageReader::imageFormat(&buffer), format);
    const QImage saved = QImage::fromData(data);
    const auto outcome = ImageComparison::againstPattern(saved, region.topLeft());
    QVERIFY2(outcome.matches, qPrintable(outcome.message));

    // A second save starts with an empty name field: anything left in it would spoil the name.
    const QString secondName = folder.filePath(QStringLiteral("second.bmp"));
    QVERIFY2(
        output.saveAs(secondName) && output.waitForSaved(secondName), qPrintable(output.error()));
    QCOMPARE(TestFiles::entries(folder.path()).size(), 2);
    const QImage second = QImage::fromData(
        TestFiles::contents(folder.filePath(QStringLiteral("second.bmp"))), "BMP");
    // QImage counts images of different formats as unequal even when their pixels agree, and a PNG
    // may decode to another format than a BMP, so both are brought to RGB32 first.
    QCOMPARE(
        second.convertToFormat(QImage::Format_RGB32), saved.convertToFormat(QImage::Format_RGB32));
}

// Started in the C.UTF-8 locale, as where no Chinese locale is installed, and from a folder the
// user never chose, the program opens its save dialog in Chinese in the pictures folder that the
// desktop's user-dirs.dirs names: a name typed without a folder is saved there.
void OutputE2eTest::dialogOpensChineseInThePicturesFolder()
{
    // Declared before the session, so it is destroyed after it and the folders last as long as the
    // program needs them.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString pictures = home.filePath(QStringLiteral("图片"));
    // A folder in it, whose kind and date the dialog's list shows.
    QVERIFY(QDir().mkpath(pictures + QStringLiteral("/旧截图")));
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral(".config"))));
    QFile userDirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
    QVERIFY(userDirs.open(QIODevice::WriteOnly));
    // $HOME stays literal in the file; it resolves to this folder through the HOME set below.
    userDirs.write("XDG_PICTURES_DIR=\"$HOME/图片\"\n");
    userDirs.close();

    KestrovaSession session;
    OutputSession output(session);
    // LC_ALL overrides LANG and the other locale variables, so no setting inherited from the
    // test's surroundings can select Chinese.
    for (const char *name : { "LANG", "LC_ALL" })
        session.program().setEnvironmentVariable(QLatin1String(name), QStringLiteral("C.UTF-8"));
    session.program().setEnvironmentVariable(QStringLiteral("HOME"), home.path());
    session.program().setEnvironmentVariable(
        QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    // A dialog that fell back to the working directory would open in the root folder, and the
    // picture would be missing from the check at the end.
    session.program().setWorkingDirectory(QStringLiteral("/"));
    QVERIFY2(session.start(), qPrintable(session.error()));
    QVERIFY2(output.captureFirst(region), qPrintable(output.error()));
    QVERIFY(output.openSaveDialog());
    KestrovaSession::settle(500);
    ScreenshotArchive::save(session.x().screenshot(), QStringLiteral("save-dialog-c-locale"));
    QVERIFY2(output.typeText(QStringLiteral("picture.png")), qPrintable(output.error()));
    QVERIFY2(output.acceptDialog(), qPrintable(output.error()));
    // The picture is written once the dialog has gone.
    QTRY_VERIFY_WITH_TIMEOUT(
        TestFiles::entries(pictures).contains(QStringLiteral("picture.png")), 10000);
    // The older folder and the new picture, nothing else.
    QCOMPARE(TestFiles::entries(pictures).size(), 2);
}

void OutputE2eTest::copyPutsOnlyTheCaptureOnTheClipboard()
{
    KestrovaSession session;
    OutputSession output(session);
    QVERIFY2(session.start(), qPrintable(session.error()));
    XTool &x = session.x();
    // Foreign text goes in first, so that Copy has something to replace.
    QVERIFY2(
        x.setClipboardText(QStringLiteral("text from another program")), qPrintable(x.lastError()));
    QVERIFY2(output.captureFirst(region), qPrintable(output.error()));
    // Capturing alone leaves the clipboard as it was; only Copy may change it.
    QCOMPARE(x.clipboardText(), QStringLiteral("text from another program"));

    QVERIFY2(session.clickInMain(KestrovaSession::copyButton()), qPrintable(session.error()));
    KestrovaSession::settle(500);

    const QStringList targets = x.clipboardTargets();
    QVERIFY2(targets.contains(QStringLiteral("image/bmp"))
            && targets.contains(QStringLiteral("image/png")),
        qPrintable(targets.join(QLatin1Char(' '))));
    // Text left over from the earlier owner would show up under one of these names; the prefix
    // also covers variants such as text/plain with a charset.
    for (const QString &target : targets) {
        QVERIFY2(!target.startsWith(QLatin1String("text/"))
                && target != QLatin1String("UTF8_STRING") && target != QLatin1String("STRING")
                && target != QLatin1String("TEXT") && target != QLatin1String("COMPOUND_TEXT"),
            qPrintable(QStringLiteral("the clipboard still offers ") + target));
    }
    // Each format is fetched separately, because a target being listed does not prove that its
    // data arrives or is right.
    for (const QString &mime : { QStringLiteral("image/bmp"), QStringLiteral("image/png") }) {
        const QImage image = x.clipboardImage(mime);
        QVERIFY2(!image.isNull(), qPrintable(x.lastError()));
        const auto outcome = ImageComparison::againstPattern(image, region.topLeft());
        QVERIFY2(outcome.matches, qPrintable(mime + QStringLiteral(": ") + outcome.message));
    }
    QVERIFY(output.noMessageBox());
}

// The test needs no GUI application of its own: QImage works without one, and the windows belong
// to the program under test.
QTEST_GUILESS_MAIN(OutputE2eTest)
#include "output_e2e_test.moc"
