/*
 * Runs the refusing proxy as a child process and steers it through files in XDG_RUNTIME_DIR.
 * start() has to succeed first; then refuse() writes one answer line into the switch file, allow()
 * deletes that file, and obeyed() looks for a marker file beside it. The socket and both files
 * carry the process id in their names, so test programs running at once do not share them.
 */
#include "RefusingCompositor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

constexpr int startTimeoutMs = 10000;

} // namespace

RefusingCompositor::RefusingCompositor()
    : m_socket(QStringLiteral("kestrova-refusing-%1").arg(QCoreApplication::applicationPid()))
    , m_switch(inRuntimeFolder(m_socket + QStringLiteral(".refuse")))
{
    m_proxy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

RefusingCompositor::~RefusingCompositor()
{
    // The proxy gets five seconds to end by itself before it is killed, because a QProcess must
    // not be destroyed while its child still runs.
    if (m_proxy.state() != QProcess::NotRunning) {
        m_proxy.terminate();
        if (!m_proxy.waitForFinished(5000)) {
            m_proxy.kill();
            m_proxy.waitForFinished();
        }
    }
    QFile::remove(m_switch);
    QFile::remove(m_switch + QStringLiteral(".obeyed"));
}

QString RefusingCompositor::inRuntimeFolder(const QString &name) const
{
    return qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + name;
}

bool RefusingCompositor::start()
{
    const QString tool = qEnvironmentVariable("KESTROVA_REFUSING_PROXY");
    if (tool.isEmpty()) {
        m_error = QStringLiteral("KESTROVA_REFUSING_PROXY names no proxy");
        return false;
    }
    // A leftover switch file would have the proxy refuse from the start, and a leftover marker
    // would make obeyed() true too early.
    QFile::remove(m_switch);
    QFile::remove(m_switch + QStringLiteral(".obeyed"));
    m_proxy.start(tool, { m_socket, m_switch });
    if (!m_proxy.waitForStarted()) {
        m_error = QStringLiteral("%1 did not start: %2").arg(tool, m_proxy.errorString());
        return false;
    }
    const QString socket = inRuntimeFolder(m_socket);
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo(socket).exists()) {
        if (m_proxy.state() == QProcess::NotRunning || clock.elapsed() > startTimeoutMs) {
            m_error = QStringLiteral("the proxy did not come up at %1").arg(socket);
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

bool RefusingCompositor::refuse(Refusal refusal)
{
    QFile file(m_switch);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const char *answer = "failed\n";
    switch (refusal) {
    case Refusal::Failed:
        break;
    case Refusal::Silent:
        answer = "silent\n";
        break;
    case Refusal::WrappedRows:
        // The numbers are width, height and bytes per row: 2^30 pixels of four bytes make 2^32
        // bytes, which is 0 in 32 bits.
        answer = "buffer 1073741824 800 64\n";
        break;
    case Refusal::HugeWidth:
        answer = "buffer 536870912 2 4096\n";
        break;
    case Refusal::OversizedPool:
        // A row of 16384 * 4 = 65536 bytes is consistent here, but 32768 such rows make 2^31
        // bytes, one more than a signed 32-bit integer holds.
        answer = "buffer 16384 32768 65536\n";
        break;
    }
    return file.write(answer) > 0;
}

bool RefusingCompositor::obeyed() const
{
    return QFile::exists(m_switch + QStringLiteral(".obeyed"));
}

bool RefusingCompositor::allow() { return !QFile::exists(m_switch) || QFile::remove(m_switch); }
