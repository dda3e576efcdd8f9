#include "platform/clipboard/ClipboardHandOver.h"

#include <QtGlobal>

#ifdef KESTROVA_HAVE_XCB
#include "platform/windowsystem/XcbConnection.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace platform {

#ifdef KESTROVA_HAVE_XCB

namespace {

    xcb_atom_t atom(xcb_connection_t *connection, const char *name)
    {
        const xcb_intern_atom_cookie_t cookie
            = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
        return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }

    xcb_window_t selectionOwner(xcb_connection_t *connection, xcb_atom_t selection)
    {
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
            xcb_get_selection_owner_reply(
                connection, xcb_get_selection_owner(connection, selection), nullptr),
            &std::free);
        return reply ? reply->owner : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
    }

    // How long a manager may show no sign of work before it is taken not to answer.
    constexpr int idleTimeoutMs = 1500;

} // namespace

bool ClipboardHandOver::toManager(int timeoutMs)
{
    // A connection of our own: the program's toolkit answers the manager's requests on its
    // connection while this one waits for the manager's word.
    XcbConnection x;
    if (!x.isValid())
        return false;
    xcb_connection_t *connection = x.get();
    const xcb_atom_t manager = atom(connection, "CLIPBOARD_MANAGER");
    const xcb_atom_t saveTargets = atom(connection, "SAVE_TARGETS");
    const xcb_atom_t property = atom(connection, "KESTROVA_HAND_OVER");
    const xcb_window_t managerWindow = manager == XCB_ATOM_NONE
        ? static_cast<xcb_window_t>(XCB_WINDOW_NONE)
        : selectionOwner(connection, manager);
    if (managerWindow == XCB_WINDOW_NONE)
        return false;
    // The manager fetches each format into properties of its own window; watching them shows
    // whether it is at work. Some managers own the selection but ignore the request (they copy
    // the clipboard whenever it changes instead), and would otherwise keep us to the end of the
    // time allowed.
    const uint32_t propertyChanges = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, managerWindow, XCB_CW_EVENT_MASK, &propertyChanges);

    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, x.root(), 0, 0, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_convert_selection(connection, window, manager, saveTargets, property, XCB_CURRENT_TIME);
    xcb_flush(connection);

    const QDeadlineTimer deadline(timeoutMs);
    QDeadlineTimer idle(idleTimeoutMs);
    while (!deadline.hasExpired() && !idle.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const bool notified = (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
            const auto *notify = reinterpret_cast<xcb_selection_notify_event_t *>(event);
            const bool ours
                = notified && notify->requestor == window && notify->selection == manager;
            // A manager that refuses answers with no property.
            const bool kept = ours && notify->property != XCB_ATOM_NONE;
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
                idle.setRemainingTime(idleTimeoutMs);
            std::free(event);
            if (ours)
                return kept;
        }
        if (xcb_connection_has_error(connection))
            return false;
        QThread::msleep(2);
    }
    return false;
}

#else

bool ClipboardHandOver::toManager(int timeoutMs)
{
    Q_UNUSED(timeoutMs);
    return false;
}

#endif

} // namespace platform
