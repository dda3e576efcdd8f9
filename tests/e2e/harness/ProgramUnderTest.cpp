/*
 * Runs one child process and turns its output into whole lines that a test can wait for in order.
 * All output is read through collect(), which the waits, the output getters and kill() call; it
 * keeps the raw bytes and also feeds the line list that waitForLine() walks. start() resets that
 * state, so one object can run the program again after it has ended. Failed starts and waits leave
 * their reason in m_lastError, which errorString() joins with the process state and the collected
 * output.
 */
#include "harness/ProgramUnderTest.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>

#include <algorithm>

namespace {

// How much of the program's output a failure message repeats.
constexpr qsizetype outputTailBytes = 2000;
// The longest single wait for output.
constexpr int readSliceMs = 50;

// Text of 2500 bytes becomes "..." and its last 2000 bytes.
QString tail(const QByteArray &text)
{
    const QByteArray end
        = text.size() > outputTailBytes ? "..." + text.right(outputTailBytes) : text;
    return QString::fromUtf8(end).trimmed();
}

} // namespace

QString ProgramUnderTest::binaryFromEnvironment()
{
    return qEnvironmentVariable("KESTROVA_BINARY");
}

ProgramUnderTest::ProgramUnderTest(QString binary)
    : m_binary(std::move(binary))
{
    // Until an environment is set, processEnvironment() returns an empty one. Adding a variable to
    // that would start the program with this variable alone, without DISPLAY, for example.
    m_process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
}

ProgramUnderTest::~ProgramUnderTest() { kill(); }

void ProgramUnderTest::setWorkingDirectory(const QString &folder)
{
    m_process.setWorkingDirectory(folder);
}

void ProgramUnderTest::setEnvironmentVariable(const QString &name, const QString &value)
{
    // Works on a copy that has to be written back, and affects only the next start().
    QProcessEnvironment environment = m_process.processEnvironment();
    environment.insert(name, value);
    m_process.setProcessEnvironment(environment);
}

bool ProgramUnderTest::start(const QStringList &arguments)
{
    if (m_binary.isEmpty()) {
        m_lastError = QStringLiteral("no program to start: KESTROVA_BINARY is not set");
        return false;
    }
    if (isRunning()) {
        m_lastError = QStringLiteral("%1 is already running").arg(m_binary);
        return false;
    }
    // Lines left from an earlier run must not satisfy a waitForLine() of this one.
    m_output.clear();
    m_errors.clear();
    m_lines.clear();
    m_partialOutput.clear();
    m_partialErrors.clear();
    m_linesConsumed = 0;
    m_process.start(m_binary, arguments);
    if (!m_process.waitForStarted(defaultTimeoutMs)) {
        m_lastError = QStringLiteral("cannot start %1: %2").arg(m_binary, m_process.errorString());
        return false;
    }
    return true;
}

bool ProgramUnderTest::isRunning() const { return m_process.state() != QProcess::NotRunning; }

qint64 ProgramUnderTest::processId() const { return m_process.processId(); }

std::optional<int> ProgramUnderTest::waitForExit(int timeoutMs)
{
    // The isRunning() check comes first because waitForFinished() also returns false for a process
    // that has already ended, which would look like a timeout.
    if (isRunning() && !m_process.waitForFinished(timeoutMs)) {
        collect();
        m_lastError
            = QStringLiteral("%1 is still running after %2 ms").arg(m_binary).arg(timeoutMs);
        return std::nullopt;
    }
    collect();
    if (m_process.exitStatus() == QProcess::CrashExit) {
        m_lastError = QStringLiteral("%1 crashed").arg(m_binary);
        return std::nullopt;
    }
    return m_process.exitCode();
}

bool ProgramUnderTest::waitForLine(const QString &line, int timeoutMs)
{
    const QByteArray wanted = line.toUtf8();
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Whether it still ran is asked before reading, so that output written just before
        // the program ended is never missed.
        const bool running = isRunning();
        collect();
        // With lines A, B, C, waiting for B moves the position to 2. C can still be found, but A
        // no longer can, as passed lines are not searched again.
        for (qsizetype i = m_linesConsumed; i < m_lines.size(); ++i) {
            if (m_lines.at(i) == wanted) {
                m_linesConsumed = i + 1;
                return true;
            }
        }
        // Tested after the search, so even a timeout of 0 examines what has already arrived.
        if (!running || deadline.hasExpired())
            break;
        // waitForReadyRead() only wakes for stdout, so it waits in short slices to notice
        // lines on stderr as well.
        m_process.waitForReadyRead(
            static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 1, readSliceMs)));
    }
    m_lastError
        = QStringLiteral("the line \"%1\" did not appear within %2 ms").arg(line).arg(timeoutMs);
    return false;
}

QByteArray ProgramUnderTest::standardOutput()
{
    collect();
    return m_output;
}

QByteArray ProgramUnderTest::standardError()
{
    collect();
    return m_errors;
}

void ProgramUnderTest::kill()
{
    if (!isRunning())
        return;
    m_process.kill();
    // Waits until the process is really gone, so that its last output can be collected and
    // QProcess is not destroyed while it runs.
    m_process.waitForFinished(defaultTimeoutMs);
    collect();
}

// Does not read from the process, so the output shown is what the last collect() had gathered.
QString ProgramUnderTest::errorString() const
{
    return m_lastError + QStringLiteral("; ") + describeState();
}

// Reading drains QProcess, so each byte is handled once. Within one pass the stdout lines are
// listed before the stderr lines, whichever was written first.
void ProgramUnderTest::collect()
{
    const QByteArray output = m_process.readAllStandardOutput();
    const QByteArray errors = m_process.readAllStandardError();
    m_output += output;
    m_errors += errors;
    splitLines(m_partialOutput, output);
    splitLines(m_partialErrors, errors);
}

// After "ab\ncd" the line "ab" is listed and "cd" waits in partial; a following "ef\n" completes
// it to "cdef". Text without a final newline never becomes a line.
void ProgramUnderTest::splitLines(QByteArray &partial, const QByteArray &arrived)
{
    // Each stream keeps its own unfinished line, so that a line written to stdout is never
    // glued to one written to stderr at the same time.
    partial += arrived;
    qsizetype end = 0;
    while ((end = partial.indexOf('\n')) >= 0) {
        QByteArray completed = partial.left(end);
        if (completed.endsWith('\r'))
            completed.chop(1);
        m_lines.append(completed);
        partial.remove(0, end + 1);
    }
}

QString ProgramUnderTest::describeState() const
{
    QString state;
    if (isRunning())
        state = QStringLiteral("%1 is running").arg(m_binary);
    else if (m_process.exitStatus() == QProcess::CrashExit)
        state = QStringLiteral("%1 crashed").arg(m_binary);
    else
        state = QStringLiteral("%1 exited with code %2").arg(m_binary).arg(m_process.exitCode());
    // One arg() call with all three texts replaces the markers in a single pass, so a "%2" in the
    // program's own output stays as it is.
    return QStringLiteral("%1\n--- stdout:\n%2\n--- stderr:\n%3")
        .arg(state, tail(m_output), tail(m_errors));
}
