/*
 * Watches one window from two sides and feeds an ExposureLedger. The native filter sees raw X
 * events before Qt does, recording map and unmap and swallowing an Expose that the ledger calls
 * covered. The ordinary event filter catches Qt's own expose event and marks the point in the
 * request stream just before the whole-window put. Both must be installed for the marker and the
 * Expose sequences to be compared.
 */
#include "platform/windowsystem/RepeatedExposeFilter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

#ifdef KESTROVA_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#endif

namespace platform {

std::unique_ptr<RepeatedExposeFilter> RepeatedExposeFilter::install(QWindow *window)
{
#ifdef KESTROVA_HAVE_XCB
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return nullptr;
    std::unique_ptr<RepeatedExposeFilter> filter(
        new RepeatedExposeFilter(window, x11->connection()));
    window->installEventFilter(filter.get());
    QCoreApplication::instance()->installNativeEventFilter(filter.get());
    return filter;
#else
    (void)window;
    return nullptr;
#endif
}

RepeatedExposeFilter::RepeatedExposeFilter(QWindow *window, void *connection)
    : m_window(window)
    , m_connection(connection)
{
}

RepeatedExposeFilter::~RepeatedExposeFilter()
{
    // At shutdown the application object may already be gone, and instance() is then null.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool RepeatedExposeFilter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
#ifdef KESTROVA_HAVE_XCB
    // The handle is checked before winId(), which would otherwise create a native window as a side
    // effect.
    if (eventType != "xcb_generic_event_t" || !m_window || !m_window->handle())
        return false;
    const auto window = static_cast<xcb_window_t>(m_window->winId());
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit only marks events sent by another client, so it is masked off before comparing
    // types.
    switch (event->response_type & 0x7f) {
    case XCB_MAP_NOTIFY:
        if (reinterpret_cast<const xcb_map_notify_event_t *>(event)->window == window)
            m_ledger.mapped();
        return false;
    case XCB_UNMAP_NOTIFY:
        if (reinterpret_cast<const xcb_unmap_notify_event_t *>(event)->window == window)
            m_ledger.unmapped();
        return false;
    case XCB_EXPOSE:
        // Taken out of Qt's way only when a whole-window put covers it.
        return reinterpret_cast<const xcb_expose_event_t *>(event)->window == window
            && !m_ledger.exposeNeeded(event->full_sequence);
    default:
        return false;
    }
#else
    (void)eventType;
    (void)message;
    return false;
#endif
}

bool RepeatedExposeFilter::eventFilter(QObject *watched, QEvent *event)
{
#ifdef KESTROVA_HAVE_XCB
    // The first exposure after a mapping is the one Qt makes up for the mapping itself, and it
    // paints and puts the whole window. A request sent now is handled before that put.
    if (m_window && watched == m_window.data() && event->type() == QEvent::Expose
        && m_ledger.wholePutPending() && m_window->isExposed()) {
        // Sequence numbers count per connection, so the marker has to be sent on Qt's. With marker
        // 100, an Expose numbered 99 is dropped and one numbered 100 passes.
        auto *connection = static_cast<xcb_connection_t *>(m_connection);
        m_ledger.wholePutFollows(xcb_no_operation(connection).sequence);
    }
#endif
    return QObject::eventFilter(watched, event);
}

} // namespace platform
