#pragma once

#include "platform/windowsystem/ExposureLedger.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QWindow>

#include <memory>

namespace platform {

// Keeps Qt from putting a window's whole backing store on the screen a second time for the X
// Expose that the mapping itself caused, when the put Qt makes for the mapping has already given
// those pixels (see ExposureLedger). Every other Expose reaches Qt as before.
class RepeatedExposeFilter : public QObject, public QAbstractNativeEventFilter
{
public:
    // A filter for `window`, or null where the window system is not X11.
    static std::unique_ptr<RepeatedExposeFilter> install(QWindow *window);
    ~RepeatedExposeFilter() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RepeatedExposeFilter(QWindow *window, void *connection);

    QPointer<QWindow> m_window;
    // Qt's own connection to the X server, on which it puts the window's pixels.
    void *m_connection;
    ExposureLedger m_ledger;
};

} // namespace platform
