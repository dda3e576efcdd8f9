// The command line as scripts use it, on a real display: --output straight into the capture,
// the picture in the file or on standard output in the format asked for, the exit codes, writes
// that fail, and --region.

#include "harness/ImageComparison.h"
#include "harness/ProgramUnderTest.h"
#include "harness/ScreenshotArchive.h"
#include "session/KestrovaSession.h"
#include "support/DesktopPattern.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>

namespace {

// Bounds only the wait for the program's end. In run() it starts after the key press, so the time
// the overlay takes to appear does not count towards it.
constexpr int exitTimeoutMs = 20000;

// How the program's standard output is connected for a row.
enum class Out { Captured, DevFull, ClosedPipe };

// What run() saw of one program run. The tests check `why` first, because while it is set the
// other members may never have been filled.
struct Finished
{
    // Empty when the program did not start, the overlay did not come or the wait ran out. The
    // tests read it with value_or(-1), a value that no test expects.
    std::optional<int> exitCode;
    // Kept as raw bytes because with `-o -` it is the picture itself; standard error is decoded to
    // text instead.
    QByteArray out;
    QString err;
    // Set when the run itself went wrong, not when the program merely ended with an exit code
    // other than 0.
    QString why;
};

// The system's own text for an error number, as the program reports it in the tests' locale.
QString systemText(int number) { return QString::fromLocal8Bit(std::strerror(number)); }

QString binary() { return qEnvironmentVariable("KESTROVA_BINARY"); }

// The picture in `bytes` and the format its content shows, whatever the file is called.
QImage decoded(const QByteArray &bytes, QByteArray *format = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The reader has only a buffer and no file name to go by. The format is asked for before
    // read() moves through the bytes.
    if (format)
        *format = reader.format();
    return reader.read();
}

// A file that cannot be opened gives the same empty array as an empty file. decoded() makes a null
// image of it, so the caller's comparisons fail.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names in `folder`, hidden ones too: a failed save must leave no temporary file behind.
QStringList entries(const QString &folder)
{
    // Without NoDotAndDotDot the list would hold "." and "..", and no folder would ever compare
    // equal to an empty list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

// Tests that need one key press at most and then the exit go through run(). The one that sends a
// signal and the one with the main window act in between, so they drive a KestrovaSession
// themselves.
class CommandLineCaptureTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void pictureGoesWhereTheOutputSays_data();
    void pictureGoesWhereTheOutputSays();
    void escapeWritesNothing();
    void failedWriteSaysWhyAndDamagesNothing_data();
    void failedWriteSaysWhyAndDamagesNothing();
    void regionIsClippedToTheScreen();
    void regionOffTheScreenIsRefused();
    void signalWhileMarkingIsNoSuccess();
    void regionIsTheFirstFrameOfTheWindowedProgram();

private:
    // Starts the program with `arguments` in the test's folder, presses `key` once the overlay
    // covers the screen, and waits for the program to end.
    Finished run(const QStringList &arguments, const QString &key, Out out = Out::Captured,
        const QString &limit = QString());

    std::unique_ptr<QTemporaryDir> m_folder;
};

// Qt Test calls this before each test function and each data row. Replacing the pointer deletes
// the previous folder with its files, so the checks for an empty folder see only what the current
// run wrote.
void CommandLineCaptureTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

// An empty `key` means that no overlay is expected, and run() goes straight to waiting for the
// end. `limit` picks the program to start only with Out::Captured; the two shell cases come first.
Finished CommandLineCaptureTest::run(
    const QStringList &arguments, const QString &key, Out out, const QString &limit)
{
    Finished finished;
    // Standard output to a full disk or into a pipe that nobody reads goes through a shell.
    QString program = binary();
    QStringList given = arguments;
    if (out == Out::DevFull) {
        program = QStringLiteral("/bin/sh");
        // After `-c` and the script, the shell takes the next argument as $0 and the rest as $@,
        // so the arguments pass through without further quoting. exec puts the program in the
        // shell's place, and its exit code arrives unchanged.
        given = QStringList {
            QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\" >/dev/full"), binary()
        } + arguments;
    } else if (out == Out::ClosedPipe) {
        program = QStringLiteral("/bin/bash");
        // `head -c 0` ends without reading, which closes the pipe's reading end. The pipeline's
        // own status would be that of head, so PIPESTATUS[0] hands on the program's; that array is
        // why this case needs bash and not sh.
        given = QStringList { QStringLiteral("-c"),
            QStringLiteral("\"$0\" \"$@\" | head -c 0; exit ${PIPESTATUS[0]}"), binary() }
            + arguments;
    } else if (!limit.isEmpty()) {
        // The arguments stay as they are: the limit and the real program's path travel in the two
        // environment variables set below.
        program = qEnvironmentVariable("KESTROVA_RUN_LIMITED");
    }
    // Declared before `started`, so that it is destroyed after it on every return path.
    KestrovaSession session;
    ProgramUnderTest started(program);
    started.setWorkingDirectory(m_folder->path());
    if (!limit.isEmpty()) {
        started.setEnvironmentVariable(QStringLiteral("KESTROVA_LIMIT"), limit);
        started.setEnvironmentVariable(QStringLiteral("KESTROVA_LIMITED_BINARY"), binary());
    }
    if (!started.start(given)) {
        finished.why = started.errorString();
        return finished;
    }
    if (!key.isEmpty()) {
        if (!session.waitForOverlay()) {
            finished.why = session.error() + started.errorString();
            return finished;
        }
        // Straight into the capture: the overlay is the program's only window, no greeting
        // and no main window.
        for (XTool::WindowId window : session.x().searchWindows(QStringLiteral("^Kestrova"))) {
            // Noted but not returned at once: the key is still pressed so that the program can
            // end, and the test then fails on `why`.
            if (session.x().windowGeometry(window) != QRect(QPoint(0, 0), session.screenSize()))
                finished.why = QStringLiteral("a window of the program beside the overlay");
        }
        session.x().key(key);
    }
    // Both outputs are read only after this wait, when a program that has ended can add nothing
    // more to them.
    finished.exitCode = started.waitForExit(exitTimeoutMs);
    finished.out = started.standardOutput();
    finished.err = QString::fromLocal8Bit(started.standardError());
    if (!finished.exitCode)
        finished.why += QStringLiteral("the program did not end: ") + started.errorString();
    return finished;
}

void CommandLineCaptureTest::pictureGoesWhereTheOutputSays_data()
{
    QTest::addColumn<QString>("output");
    // The name QImageReader gives the content, which may differ from the extension: shot.tif must
    // show tiff, and shot.jpg must show jpeg.
    QTest::addColumn<QByteArray>("format");
    // JPEG is not exact: there the size and the likeness are checked.
    QTest::addColumn<bool>("exact");
    QTest::newRow("standard output") << "-" << QByteArray("png") << true;
    QTest::newRow("png") << "shot.png" << QByteArray("png") << true;
    QTest::newRow("PNG in capitals") << "shot.PNG" << QByteArray("png") << true;
    QTest::newRow("bmp") << "shot.bmp" << QByteArray("bmp") << true;
    QTest::newRow("no extension: bitmap") << "shot" << QByteArray("bmp") << true;
    QTest::newRow("an extension Qt does not write: bitmap")
        << "shot.pcx" << QByteArray("bmp") << true;
    QTest::newRow("tif") << "shot.tif" << QByteArray("tiff") << true;
    QTest::newRow("tiff") << "shot.tiff" << QByteArray("tiff") << true;
    QTest::newRow("jpg") << "shot.jpg" << QByteArray("jpeg") << false;
    QTest::newRow("jpeg") << "shot.jpeg" << QByteArray("jpeg") << false;
    QTest::newRow("webp, lossless") << "shot.webp" << QByteArray("webp") << true;
    QTest::newRow("a Chinese name in a folder")
        << QString::fromUtf8("图片/截图.png") << QByteArray("png") << true;
}

void CommandLineCaptureTest::pictureGoesWhereTheOutputSays()
{
    QFETCH(QString, output);
    QFETCH(QByteArray, format);
    QFETCH(bool, exact);
    // The same rectangle as in the --region text below; the two must change together. Its far
    // edges, 40 + 200 = 240 and 30 + 120 = 150, are the size of the pattern drawn for the lossy
    // comparison.
    const QRect region(40, 30, 200, 120);
    // Only the last row writes into this folder, but it has to exist beforehand: a missing folder
    // is an error, as the row missing/shot.png of the failing writes expects.
    QDir(m_folder->path()).mkpath(QString::fromUtf8("图片"));
    const Finished finished = run({ QStringLiteral("-o"), output, QStringLiteral("--region"),
                                      QStringLiteral("40,30,200,120") },
        QStringLiteral("Return"));
    QVERIFY2(finished.why.isEmpty(), qPrintable(finished.why));
    QCOMPARE(finished.exitCode.value_or(-1), 0);
    QCOMPARE(finished.err, QString());
    const bool toStandardOutput = output == QLatin1String("-");
    const QByteArray bytes = toStandardOutput ? finished.out : contents(m_folder->filePath(output));
    if (!toStandardOutput)
        QCOMPARE(finished.out, QByteArray());
    QByteArray shownFormat;
    const QImage picture = decoded(bytes, &shownFormat);
    QCOMPARE(shownFormat, format);
    QCOMPARE(picture.size(), region.size());
    if (exact) {
        // The region's corner says where in the pattern the picture begins.
        const auto outcome = ImageComparison::againstPattern(picture, region.topLeft());
        QVERIFY2(outcome.matches, qPrintable(outcome.message));
    } else {
        // Lossy, but the same picture: every pixel near the pattern's.
        const QImage pattern = DesktopPattern::image(QSize(240, 150)).copy(region);
        qint64 off = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb seen = picture.pixel(x, y);
                const QRgb meant = pattern.pixel(x, y);
                off += std::abs(qRed(seen) - qRed(meant)) + std::abs(qGreen(seen) - qGreen(meant))
                    + std::abs(qBlue(seen) - qBlue(meant));
            }
        }
        // The bound holds for the sum, not for a single pixel: 16 * 200 * 120 = 384000, so the
        // three channels together may be off by just under 16 per pixel on average, a little over
        // 5 each.
        QVERIFY2(off < 16 * picture.width() * picture.height(), qPrintable(QString::number(off)));
    }
}

// ESC ends with exit code 1, just as a failed write does, so the line on standard error is what
// tells the two apart. The empty folder shows that the target was not even created.
void CommandLineCaptureTest::escapeWritesNothing()
{
    const Finished finished
        = run({ QStringLiteral("--output"), QStringLiteral("shot.png") }, QStringLiteral("Escape"));
    QVERIFY2(finished.why.isEmpty(), qPrintable(finished.why));
    QCOMPARE(finished.exitCode.value_or(-1), 1);
    QCOMPARE(finished.out, QByteArray());
    QCOMPARE(finished.err, QStringLiteral("kestrova：已取消，没有写入图片\n"));
    QCOMPARE(entries(m_folder->path()), QStringList());
}

void CommandLineCaptureTest::failedWriteSaysWhyAndDamagesNothing_data()
{
    QTest::addColumn<QString>("output");
    // The enum passes through the table as an int and is cast back in the test.
    QTest::addColumn<int>("out");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("reason");
    // The test makes the folder old and the file old.bmp before each row; the folder missing is
    // left unmade on purpose.
    QTest::newRow("into a folder that does not exist")
        << "missing/shot.png" << int(Out::Captured) << QString() << systemText(ENOENT);
    QTest::newRow("over a folder")
        << "old" << int(Out::Captured) << QString() << systemText(EISDIR);
    QTest::newRow("over a file, beyond the file-size limit")
        << "old.bmp" << int(Out::Captured) << "file-size:4" << systemText(EFBIG);
    QTest::newRow("standard output on a full disk")
        << "-" << int(Out::DevFull) << QString() << systemText(ENOSPC);
    // The program has to outlive the broken pipe to report it. Ended by SIGPIPE, signal 13, it
    // would give the shell 128 + 13 = 141 instead of the expected 1.
    QTest::newRow("standard output into a pipe that nobody reads")
        << "-" << int(Out::ClosedPipe) << QString() << systemText(EPIPE);
}

void CommandLineCaptureTest::failedWriteSaysWhyAndDamagesNothing()
{
    QFETCH(QString, output);
    QFETCH(int, out);
    QFETCH(QString, limit);
    QFETCH(QString, reason);
    const QString folder = m_folder->path();
    QVERIFY(QDir(folder).mkdir(QStringLiteral("old")));
    QFile old(m_folder->filePath(QStringLiteral("old.bmp")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older picture");
    old.close();
    // Taken once both are in place, so the later comparison catches a lost name as well as a new
    // one.
    const QStringList before = entries(folder);

    const Finished finished = run(
        { QStringLiteral("-o"), output, QStringLiteral("--region"), QStringLiteral("0,0,300,200") },
        QStringLiteral("Return"), Out(out), limit);
    QVERIFY2(finished.why.isEmpty(), qPrintable(finished.why));
    QCOMPARE(finished.exitCode.value_or(-1), 1);
    // The message puts a file's name in quotation marks exactly as it was given, without the
    // folder's path; standard output is named without them.
    const QString target = output == QLatin1String("-") ? QStringLiteral("标准输出")
                                                        : QStringLiteral("“%1”").arg(output);
    QCOMPARE(finished.err, QStringLiteral("kestrova：无法写入%1：%2\n").arg(target, reason));
    // Nothing was damaged, and nothing was left behind.
    QCOMPARE(entries(folder), before);
    // The list of names would not show a file that was cut short or half overwritten, so the
    // content is compared too.
    QCOMPARE(
        contents(m_folder->filePath(QStringLiteral("old.bmp"))), QByteArray("an older picture"));
    // In the row that writes over the folder old, a leftover could also lie inside it, where
    // entries(folder) does not look.
    QCOMPARE(entries(m_folder->filePath(QStringLiteral("old"))), QStringList());
}

void CommandLineCaptureTest::regionIsClippedToTheScreen()
{
    const QSize screen = KestrovaSession().screenSize();
    const Finished finished = run(
        { QStringLiteral("-o"), QStringLiteral("-"), QStringLiteral("--region=-50,-40,200,150") },
        QStringLiteral("Return"));
    QVERIFY2(finished.why.isEmpty(), qPrintable(finished.why));
    QCOMPARE(finished.exitCode.value_or(-1), 0);
    const QImage picture = decoded(finished.out);
    // What lies off the screen is cut away: 200 - 50 = 150 wide and 150 - 40 = 110 high. The rest
    // begins at the screen's corner, so the pattern is compared without an offset.
    QCOMPARE(picture.size(), QSize(150, 110));
    const auto outcome = ImageComparison::againstPattern(picture);
    QVERIFY2(outcome.matches, qPrintable(outcome.message));

    // At the bottom right likewise.
    const Finished corner = run(
        { QStringLiteral("-o"), QStringLiteral("-"), QStringLiteral("--region"),
            QStringLiteral("%1,%2,100,100").arg(screen.width() - 30).arg(screen.height() - 20) },
        QStringLiteral("Return"));
    QVERIFY2(corner.why.isEmpty(), qPrintable(corner.why));
    QCOMPARE(corner.exitCode.value_or(-1), 0);
    const QImage cornerPicture = decoded(corner.out);
    // The region begins 30 pixels before the right edge and 20 before the bottom one, so that much
    // is left of 100 x 100.
    QCOMPARE(cornerPicture.size(), QSize(30, 20));
    const auto cornerOutcome = ImageComparison::againstPattern(
        cornerPicture, QPoint(screen.width() - 30, screen.height() - 20));
    QVERIFY2(cornerOutcome.matches, qPrintable(cornerOutcome.message));
}

void CommandLineCaptureTest::regionOffTheScreenIsRefused()
{
    const QSize screen = KestrovaSession().screenSize();
    // The last column on the screen is width - 1, so a region that starts at width misses it by a
    // single pixel.
    const QString region = QStringLiteral("%1,10,20,20").arg(screen.width());
    const Finished finished = run(
        { QStringLiteral("-o"), QStringLiteral("shot.png"), QStringLiteral("--region"), region },
        QString());
    QVERIFY2(finished.why.isEmpty(), qPrintable(finished.why));
    // Counted as wrong usage, 2, and not as a failed capture, 1. No key is passed to run(), as the
    // refusal comes without an overlay.
    QCOMPARE(finished.exitCode.value_or(-1), 2);
    QCOMPARE(finished.out, QByteArray());
    const QStringList lines = finished.err.split(QLatin1Char('\n'));
    // value() gives an empty string for a line that is not there, so a short message fails the
    // comparison instead of stopping the test program.
    QCOMPARE(lines.value(0),
        QStringLiteral("kestrova：--region 的区域 %1 不在屏幕上（屏幕为 %2 x %3 像素）")
            .arg(region)
            .arg(screen.width())
            .arg(screen.height()));
    QCOMPARE(lines.value(1), QStringLiteral("用法：kestrova [选项]"));
    QCOMPARE(entries(m_folder->path()), QStringList());
}

void CommandLineCaptureTest::signalWhileMarkingIsNoSuccess()
{
    KestrovaSession session;
    ProgramUnderTest &program = session.program();
    program.setWorkingDirectory(m_folder->path());
    QVERIFY(program.start({ QStringLiteral("-o"), QStringLiteral("shot.png") }));
    QVERIFY2(session.waitForOverlay(), qPrintable(session.error()));
    // Sent only after waitForOverlay(), so the signal arrives while the region is still being
    // marked. A result of 0 means that it was sent.
    QCOMPARE(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
    const std::optional<int> exit = program.waitForExit(exitTimeoutMs);
    QVERIFY2(exit.has_value(), qPrintable(program.errorString()));
    // An exit code of 0 would let a script take the picture for written.
    QCOMPARE(*exit, 1);
    QCOMPARE(entries(m_folder->path()), QStringList());
}

void CommandLineCaptureTest::regionIsTheFirstFrameOfTheWindowedProgram()
{
    // Without --output the program starts as always, greeting and all; the first capture
    // starts from the region given.
    KestrovaSession session;
    QVERIFY2(session.start({ QStringLiteral("--region"), QStringLiteral("100,90,50,40") }),
        qPrintable(session.error()));
    QVERIFY2(session.startCapture(), qPrintable(session.error()));
    QVERIFY2(session.finishCapture(QStringLiteral("Return")), qPrintable(session.error()));
    // Return is pressed without moving the frame, so the picture must have the given region's
    // size, 50 x 40, and begin at 100,90 in the pattern.
    const QImage shown = session.viewport(QSize(50, 40));
    const auto outcome = ImageComparison::againstPattern(shown, QPoint(100, 90));
    QVERIFY2(outcome.matches, qPrintable(outcome.message));
}

// Runs with a QCoreApplication, which opens no display for the test process itself; QImage and
// QImageReader do not need one. The moc file is included below because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(CommandLineCaptureTest)
#include "command_line_capture_e2e_test.moc"
