#pragma once

#include <QProcess>
#include <QString>

// The session's compositor seen through kestrova_refusing_proxy ($KESTROVA_REFUSING_PROXY):
// the program connects to socketName() instead of the compositor's own socket, and everything
// works as there until refuse() makes the compositor refuse every screen-copy frame asked for
// from then on, until allow(): with `failed`, with no answer, or with a buffer whose sizes do
// not hold together, as a broken or hostile compositor might ask for. The proxy ends with the
// object.
class RefusingCompositor
{
public:
    // How a refused frame is answered: with `failed`, not at all, or with a buffer whose rows'
    // bytes wrap 32 bits (2^30 pixels of four bytes), whose width is from 2^29 up, or whose
    // pool is 2 GiB.
    enum class Refusal { Failed, Silent, WrappedRows, HugeWidth, OversizedPool };

    RefusingCompositor();
    ~RefusingCompositor();
    RefusingCompositor(const RefusingCompositor &) = delete;
    RefusingCompositor &operator=(const RefusingCompositor &) = delete;

    // Starts the proxy and waits until its socket is there; false (error() says why) where it
    // does not come up.
    bool start();
    QString socketName() const { return m_socket; }
    qint64 processId() const { return m_proxy.processId(); }
    bool refuse(Refusal refusal);
    bool allow();
    // Whether the program asked for shared memory for a buffer of refused sizes.
    bool obeyed() const;
    QString error() const { return m_error; }

private:
    QString inRuntimeFolder(const QString &name) const;

    QProcess m_proxy;
    QString m_socket;
    QString m_switch;
    QString m_error;
};
