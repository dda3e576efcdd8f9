// The real program started from a command line, without any display of its own: the answers
// to --help and --version, the refusal of every other argument, and the one-line report when
// there is no display to open. None of these may need a display, abort or leave a core dump.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr int finishTimeoutMs = 60000;

// How DISPLAY is set for a row.
enum class Display { Unset, Empty, Nobody, Silent };

// A display number that no server and no socket uses on this machine.
int freeDisplayNumber()
{
    for (int number = 4000; number < 5000; ++number) {
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
            && !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            return number;
    }
    return -1;
}

// A listening socket under an X display's name whose connections the system accepts and
// nobody ever serves: what a stopped or hung X server looks like from outside.
class SilentServer
{
public:
    SilentServer() = default;
    SilentServer(const SilentServer &) = delete;
    SilentServer &operator=(const SilentServer &) = delete;
    ~SilentServer()
    {
        if (m_socket >= 0) {
            ::close(m_socket);
            QFile::remove(m_path);
        }
    }

    bool listen(const QString &path)
    {
        m_path = path;
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        if (name.size() >= static_cast<qsizetype>(sizeof(address.sun_path)))
            return false;
        std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
        m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (m_socket < 0)
            return false;
        sockaddr *generic = static_cast<sockaddr *>(static_cast<void *>(&address));
        return ::bind(m_socket, generic, sizeof(address)) == 0 && ::listen(m_socket, 8) == 0;
    }

private:
    int m_socket = -1;
    QString m_path;
};

struct Finished
{
    int exitCode = -1;
    bool crashed = false;
    QString out;
    QString err;
};

Finished runProgram(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // A command typed at a console reads no pipe: its standard input is the terminal.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(qEnvironmentVariable("KESTROVA_BINARY"), arguments);
    Finished finished;
    if (!process.waitForStarted() || !process.waitForFinished(finishTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        finished.err = QStringLiteral("(did not finish)");
        return finished;
    }
    finished.exitCode = process.exitCode();
    finished.crashed = process.exitStatus() == QProcess::CrashExit;
    finished.out = QString::fromUtf8(process.readAllStandardOutput());
    finished.err = QString::fromUtf8(process.readAllStandardError());
    return finished;
}

// The environment of a terminal with no display: no X11, no Wayland, Qt left to its default.
QProcessEnvironment consoleEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY" })
        environment.remove(QString::fromLatin1(name));
    return environment;
}

} // namespace

class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answers_data();
    void answers();
    void misuse_data();
    void misuse();
    void noDisplay_data();
    void noDisplay();

private:
    QString m_usageLine;
};

void CommandLineTest::initTestCase()
{
    const QString binary = qEnvironmentVariable("KESTROVA_BINARY");
    QVERIFY2(QFileInfo(binary).isExecutable(), "KESTROVA_BINARY names no program");
    QVERIFY2(!qEnvironmentVariableIsEmpty("KESTROVA_EXPECTED_VERSION"),
        "KESTROVA_EXPECTED_VERSION is not set");
    m_usageLine = QStringLiteral("用法：kestrova [选项]");
}

void CommandLineTest::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("firstLine");

    const QString version
        = QStringLiteral("kestrova ") + qEnvironmentVariable("KESTROVA_EXPECTED_VERSION");
    QTest::newRow("--help") << QStringList { QStringLiteral("--help") } << m_usageLine;
    QTest::newRow("-h") << QStringList { QStringLiteral("-h") } << m_usageLine;
    QTest::newRow("--version") << QStringList { QStringLiteral("--version") } << version;
    QTest::newRow("-v") << QStringList { QStringLiteral("-v") } << version;
}

// Each answer goes to standard output, ends with exit code 0 and needs no display.
void CommandLineTest::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, firstLine);

    const Finished finished = runProgram(arguments, consoleEnvironment());
    QVERIFY2(!finished.crashed, qPrintable(finished.err));
    QCOMPARE(finished.exitCode, 0);
    QCOMPARE(finished.err, QString());
    QCOMPARE(finished.out.section(QLatin1Char('\n'), 0, 0), firstLine);
    QVERIFY(finished.out.endsWith(QLatin1Char('\n')));
    if (firstLine == m_usageLine) {
        for (const char *option : { "--help", "--version", "-o, --output 文件",
                 "--region X,Y,宽,高", "--delay 秒数", "退出码" })
            QVERIFY2(finished.out.contains(QString::fromUtf8(option)), option);
        // Save writes the format the name's extension asks for, and the usage says so.
        for (const char *format : { "PNG", "JPEG", "TIFF", "WebP", "BMP" })
            QVERIFY2(finished.out.contains(QLatin1String(format)), format);
    } else {
        QVERIFY(finished.out.contains(QStringLiteral("MIT")));
    }
}

void CommandLineTest::misuse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("complaint");

    const auto row = [](const char *name, QStringList arguments, const char *complaint) {
        QTest::newRow(name) << arguments << QString::fromUtf8(complaint);
    };
    row("a file name", { QStringLiteral("picture.bmp") }, "kestrova：不接受参数“picture.bmp”");
    row("an empty argument", { QString() }, "kestrova：不接受参数“”");
    row("unknown long option", { QStringLiteral("--fullscreen") },
        "kestrova：未知的选项“--fullscreen”");
    row("unknown short option", { QStringLiteral("-x") }, "kestrova：未知的选项“-x”");
    row("toolkit option", { QStringLiteral("-platform"), QStringLiteral("offscreen") },
        "kestrova：未知的选项“-p”");
    // The option the program starts its background clipboard server with, typed by a user
    // instead of given with the picture in a pipe.
    row("the clipboard server's option at a console", { QStringLiteral("--serve-copied-picture") },
        "kestrova：未知的选项“--serve-copied-picture”");
    row("value given to --help", { QStringLiteral("--help=yes") }, "kestrova：选项的写法有误");
    row("help with a file", { QStringLiteral("--help"), QStringLiteral("a.bmp") },
        "kestrova：不接受参数“a.bmp”");
    row("help and version", { QStringLiteral("--help"), QStringLiteral("--version") },
        "kestrova：--help 和 --version 不接受别的参数");
    row("version twice", { QStringLiteral("-v"), QStringLiteral("-v") },
        "kestrova：--help 和 --version 不接受别的参数");
    row("help with an output",
        { QStringLiteral("--help"), QStringLiteral("-o"), QStringLiteral("a.png") },
        "kestrova：--help 和 --version 不接受别的参数");

    // The options that take a value, each refused with what it wants when the value is wrong.
    const auto list = [](std::initializer_list<const char *> arguments) {
        QStringList made;
        for (const char *argument : arguments)
            made << QString::fromUtf8(argument);
        return made;
    };
    row("output without its value", list({ "--output" }), "kestrova：选项“--output”缺少值");
    row("-o without its value", list({ "-o" }), "kestrova：选项“-o”缺少值");
    row("output empty", list({ "--output=" }),
        "kestrova：--output 需要一个文件名（“-”表示标准输出）");
    row("output twice", list({ "-o", "a.png", "--output", "b.png" }),
        "kestrova：选项“--output”只能给一次");
    row("output with a file name besides", list({ "-o", "a.png", "b.png" }),
        "kestrova：不接受参数“b.png”");
    const char *regionWants = "有误：应为 X,Y,宽,高，都是整数，宽和高至少为 1";
    for (const char *value :
        { "1,2,3", "1,2,3,4,5", "a,b,c,d", "1,2,0,4", "1,2,3,-4", "1.5,2,3,4", " 1,2,3,4",
            "+1,2,3,4", "1;2;3;4", "", "0x10,0,5,5", "2147483647,0,2,1", "0,0,99999999999,1" }) {
        QTest::newRow(qPrintable(QStringLiteral("region \"%1\"").arg(QString::fromUtf8(value))))
            << list({ "--region", value })
            << QStringLiteral("kestrova：--region 的值“%1”%2")
                   .arg(QString::fromUtf8(value), QString::fromUtf8(regionWants));
    }
    row("region without its value", list({ "--region" }), "kestrova：选项“--region”缺少值");
    const char *delayWants = "有误：应为 1 到 60 之间的整数秒数";
    for (const char *value : { "0", "61", "-1", "abc", "3.5", "", "3s", " 3", "+3", "0x3" }) {
        QTest::newRow(qPrintable(QStringLiteral("delay \"%1\"").arg(QString::fromUtf8(value))))
            << list({ "--delay", value })
            << QStringLiteral("kestrova：--delay 的值“%1”%2")
                   .arg(QString::fromUtf8(value), QString::fromUtf8(delayWants));
    }
    row("delay twice", list({ "--delay", "3", "--delay", "3" }),
        "kestrova：选项“--delay”只能给一次");
    row("delay without its value", list({ "--delay" }), "kestrova：选项“--delay”缺少值");
}

// Anything else is refused with a line saying what is wrong and the usage, on standard error,
// and exit code 2; nothing is started, so no display is needed either.
void CommandLineTest::misuse()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, complaint);

    const Finished finished = runProgram(arguments, consoleEnvironment());
    QVERIFY2(!finished.crashed, qPrintable(finished.err));
    QCOMPARE(finished.exitCode, 2);
    QCOMPARE(finished.out, QString());
    const QStringList lines = finished.err.split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), complaint);
    QCOMPARE(lines.value(1), m_usageLine);
    QVERIFY(finished.err.contains(QStringLiteral("--version")));
}

void CommandLineTest::noDisplay_data()
{
    QTest::addColumn<Display>("display");
    QTest::addColumn<QString>("platform");

    QTest::newRow("no DISPLAY") << Display::Unset << QString();
    QTest::newRow("no DISPLAY, xcb asked for") << Display::Unset << QStringLiteral("xcb");
    QTest::newRow("empty DISPLAY") << Display::Empty << QString();
    QTest::newRow("nobody at DISPLAY") << Display::Nobody << QString();
    QTest::newRow("nobody at DISPLAY, xcb asked for") << Display::Nobody << QStringLiteral("xcb");
    QTest::newRow("DISPLAY that never answers") << Display::Silent << QString();
}

// Without a display the program says so in one line and ends with exit code 1: no abort, no
// core dump, no pages of toolkit advice. A server that takes the connection and never answers
// is given up after a bound instead of being waited for.
void CommandLineTest::noDisplay()
{
    QFETCH(Display, display);
    QFETCH(QString, platform);

    QProcessEnvironment environment = consoleEnvironment();
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    QString name;
    SilentServer silent;
    const int number = freeDisplayNumber();
    QVERIFY(number > 0);
    switch (display) {
    case Display::Unset:
        break;
    case Display::Empty:
        environment.insert(QStringLiteral("DISPLAY"), QString());
        break;
    case Display::Nobody:
        name = QStringLiteral(":%1").arg(number);
        break;
    case Display::Silent:
        // A listening socket whose connections are accepted by the system and never served.
        QDir().mkpath(QStringLiteral("/tmp/.X11-unix"));
        QVERIFY2(
            silent.listen(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)), std::strerror(errno));
        name = QStringLiteral(":%1").arg(number);
        break;
    }
    if (!name.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), name);

    const Finished finished = runProgram({}, environment);
    QVERIFY2(!finished.crashed, qPrintable(finished.err));
    QCOMPARE(finished.exitCode, 1);
    QCOMPARE(finished.out, QString());
    QVERIFY2(finished.err.endsWith(QLatin1Char('\n')), qPrintable(finished.err));
    QCOMPARE(finished.err.count(QLatin1Char('\n')), 1);
    QVERIFY2(finished.err.startsWith(QStringLiteral("kestrova：无法打开显示")),
        qPrintable(finished.err));
    if (!name.isEmpty())
        QVERIFY2(finished.err.contains(name), qPrintable(finished.err));
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_e2e_test.moc"
