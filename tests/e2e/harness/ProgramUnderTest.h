#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

// The program a test drives: started from $KESTROVA_BINARY (CTest passes the freshly built
// executable) on the display the test runs on, with its output collected for checks and for
// failure messages. A program still running when the object goes away is killed, so a failed
// test never leaves it behind.
class ProgramUnderTest
{
public:
    static constexpr int defaultTimeoutMs = 10000;

    // $KESTROVA_BINARY, or an empty string when it is not set.
    static QString binaryFromEnvironment();

    explicit ProgramUnderTest(QString binary = binaryFromEnvironment());
    ~ProgramUnderTest();
    ProgramUnderTest(const ProgramUnderTest &) = delete;
    ProgramUnderTest &operator=(const ProgramUnderTest &) = delete;

    QString binary() const { return m_binary; }
    void setWorkingDirectory(const QString &folder);
    void setEnvironmentVariable(const QString &name, const QString &value);

    bool start(const QStringList &arguments = {});
    bool isRunning() const;
    qint64 processId() const;

    // Waits for the program to end by itself; the exit code, or std::nullopt when it is still
    // running after the timeout or crashed (errorString() says which).
    std::optional<int> waitForExit(int timeoutMs = defaultTimeoutMs);

    // Waits until a whole line of output (stdout or stderr) equal to `line` arrives after the
    // last line an earlier call found, and moves past it; so consecutive calls check an order.
    bool waitForLine(const QString &line, int timeoutMs = defaultTimeoutMs);

    // Everything the program wrote so far.
    QByteArray standardOutput();
    QByteArray standardError();

    void kill();

    // What went wrong last, with the program's exit state and the end of its output, ready
    // for a failure message.
    QString errorString() const;

private:
    void collect();
    void splitLines(QByteArray &partial, const QByteArray &arrived);
    QString describeState() const;

    QString m_binary;
    QProcess m_process;
    QByteArray m_output;
    QByteArray m_errors;
    // Lines of combined output seen so far, in arrival order, and how many waitForLine passed.
    QList<QByteArray> m_lines;
    QByteArray m_partialOutput;
    QByteArray m_partialErrors;
    qsizetype m_linesConsumed = 0;
    QString m_lastError;
};
