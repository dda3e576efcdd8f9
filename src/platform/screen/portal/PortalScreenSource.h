#pragma once

#include "platform/screen/ScreenSource.h"

#include <QObject>
#include <QVariantMap>

#include <cstdint>

namespace platform {

// The desktop read through the desktop portal's Screenshot call (org.freedesktop.portal
// .Screenshot on the session bus), the way GNOME and Plasma let programs read a Wayland desktop.
// The call is made without a dialog; the portal answers with a Response signal on a request
// object, naming a picture file, which is loaded and removed (see PortalPictureFile). The wait
// for the answer has a bound, except while the desktop asks the user for the permission to take
// screenshots (see PortalPermission): that wait ends only where the portal itself has given the
// question up. Each read makes a file and may ask the user, so the source is not watched. The
// desktop's size is that of Qt's screens in device pixels.
class PortalScreenSource : public QObject, public ScreenSource
{
    Q_OBJECT

public:
    // How long the portal may take to answer, by default.
    static constexpr int defaultTimeoutMs = 10000;
    // How long xdg-desktop-portal waits for the desktop's question to the user: the 25 s that
    // D-Bus gives a call by default, with room for the portal to keep the answer.
    static constexpr int portalQuestionLimitMs = 28000;

    explicit PortalScreenSource(
        int timeoutMs = defaultTimeoutMs, int questionLimitMs = portalQuestionLimitMs);

    QRect geometry() override;
    bool read(const QRect &area, QImage &target, QPoint at) override;
    QString failure() const override { return m_failure; }
    bool canBeWatched() const override { return false; }
    bool refused() const override { return m_refused; }

private slots:
    void response(uint code, const QVariantMap &results);

private:
    bool portalRuns();
    // Takes one screenshot; a null image when none came, with the reason in m_failure.
    QImage screenshot();
    // The steps of one screenshot. The call names the request object that will answer; empty
    // where the portal refused the call.
    QString callScreenshot(const QString &token, const QString &request);
    // Runs the events until the answer has come or the time is up; false when it has not come.
    // While `asking` (the desktop asks the user) the time is the portal's own limit.
    bool waitForAnswer(bool asking);
    // The picture the answer names, taken from its file.
    QImage answeredPicture();
    void listenAt(const QString &request);
    void stopListeningAt(const QString &request);

    int m_timeoutMs;
    int m_questionLimitMs;
    QString m_failure;
    bool m_answered = false;
    bool m_refused = false;
    uint m_code = 0;
    QVariantMap m_results;
    int m_requests = 0;
    std::int64_t m_requestedAtNs = 0;
};

} // namespace platform
