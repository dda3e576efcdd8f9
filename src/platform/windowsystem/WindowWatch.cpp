/*
 * Follows one window over a private X connection, opened only when Qt runs on the xcb platform.
 * Construction goes in order: connect, look for a compositor, climb to the window's frame, then
 * subscribe to drawing on the root window. Later questions about mapping and drawing each make a
 * round trip, while drawing reports wait in the connection's event queue until collected. A null
 * connection or a zero damage id marks what could not be set up, and the answers are then false or
 * empty.
 */
#include "platform/windowsystem/WindowWatch.h"

#include <QGuiApplication>

#ifdef KESTROVA_HAVE_XCB
#include "platform/windowsystem/XcbConnection.h"

#include <xcb/damage.h>

#include <cstdlib>
#include <cstring>
#endif

namespace platform {

#ifdef KESTROVA_HAVE_XCB
namespace {

    // Replies from xcb are malloc'ed and belong to the caller. A failed request leaves a null
    // pointer here, which free accepts. Copying a Freed would free the same reply twice.
    template <typename Reply> struct Freed
    {
        Reply *reply;
        ~Freed() { std::free(reply); }
    };

    // The child of the root window that holds `window`: the window manager's frame, or the
    // window itself where it has none.
    xcb_window_t outermostFrame(xcb_connection_t *connection, xcb_window_t window)
    {
        // Each step costs a round trip, and the bound ends the climb. With client 0x50 inside
        // frame 0x40 inside the root, the first pass moves up to 0x40 and the second returns it.
        for (int depth = 0; depth < 16 && window != XCB_WINDOW_NONE; ++depth) {
            const Freed<xcb_query_tree_reply_t> tree { xcb_query_tree_reply(
                connection, xcb_query_tree(connection, window), nullptr) };
            if (!tree.reply)
                return XCB_WINDOW_NONE;
            if (tree.reply->parent == tree.reply->root || tree.reply->parent == XCB_WINDOW_NONE)
                return window;
            window = tree.reply->parent;
        }
        return XCB_WINDOW_NONE;
    }

    bool selectionOwned(const XcbConnection &connection, const char *name)
    {
        xcb_connection_t *c = connection.get();
        const Freed<xcb_intern_atom_reply_t> atom { xcb_intern_atom_reply(c,
            xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr) };
        if (!atom.reply)
            return false;
        const Freed<xcb_get_selection_owner_reply_t> owner { xcb_get_selection_owner_reply(
            c, xcb_get_selection_owner(c, atom.reply->atom), nullptr) };
        return owner.reply && owner.reply->owner != XCB_WINDOW_NONE;
    }

} // namespace
#endif

WindowWatch::WindowWatch(std::uintptr_t window)
{
#ifdef KESTROVA_HAVE_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    m_connection = std::make_unique<XcbConnection>();
    if (!m_connection->isValid()) {
        m_connection.reset();
        return;
    }
    // A compositing manager holds the selection _NET_WM_CM_Sn of the screen it paints.
    int screen = 0;
    // The selection name carries the screen's index, found by matching root windows: if the second
    // root is the connection's, screen ends at 1 and the name is _NET_WM_CM_S1.
    for (xcb_screen_iterator_t roots = xcb_setup_roots_iterator(m_connection->setup());
         roots.rem > 0 && roots.data->root != m_connection->root(); xcb_screen_next(&roots))
        ++screen;
    const QByteArray selection = "_NET_WM_CM_S" + QByteArray::number(screen);
    m_compositing = selectionOwned(*m_connection, selection.constData());
    m_window = static_cast<xcb_window_t>(window);
    m_frame = outermostFrame(m_connection->get(), m_window);
    watchDrawing();
#else
    Q_UNUSED(window);
#endif
}

WindowWatch::~WindowWatch()
{
#ifdef KESTROVA_HAVE_XCB
    if (m_connection && m_damage != 0) {
        xcb_damage_destroy(m_connection->get(), m_damage);
        xcb_flush(m_connection->get());
    }
#endif
}

void WindowWatch::watchDrawing()
{
#ifdef KESTROVA_HAVE_XCB
    xcb_connection_t *c = m_connection->get();
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(c, &xcb_damage_id);
    if (!extension || !extension->present)
        return;
    // The server serves the extension only to a client that has said which version it speaks.
    const Freed<xcb_damage_query_version_reply_t> version { xcb_damage_query_version_reply(c,
        xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr) };
    if (!version.reply)
        return;
    // Every rectangle drawn is reported as it is drawn, so nothing has to be asked back.
    const xcb_damage_damage_t damage = xcb_generate_id(c);
    // The checked form waits for the server's verdict, so a refusal is handled here and not left
    // among the queued events. m_damage is set only after success, so a nonzero value means the
    // watch runs.
    xcb_generic_error_t *error = xcb_request_check(c,
        xcb_damage_create_checked(
            c, damage, m_connection->root(), XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES));
    if (error) {
        std::free(error);
        return;
    }
    m_damage = damage;
    // The server assigns extension event codes at run time, so the code is computed from
    // first_event.
    m_damageEvent = static_cast<std::uint8_t>(extension->first_event + XCB_DAMAGE_NOTIFY);
#endif
}

QList<QRect> WindowWatch::drawnSinceAsked()
{
    QList<QRect> drawn;
#ifdef KESTROVA_HAVE_XCB
    if (!m_connection || m_damage == 0)
        return drawn;
    xcb_connection_t *c = m_connection->get();
    // A round trip, so that everything the server drew before now has been reported.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // Emptying the queue makes the next call report only newer drawing. Events of other kinds are
    // dropped and freed too.
    while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
        // The top bit marks an event made with SendEvent; masking it off lets 0x80 + 91 compare as
        // 91.
        if ((event->response_type & 0x7f) == m_damageEvent) {
            const auto *notify = reinterpret_cast<const xcb_damage_notify_event_t *>(event);
            drawn.append(
                QRect(notify->area.x, notify->area.y, notify->area.width, notify->area.height));
        }
        std::free(event);
    }
#endif
    return drawn;
}

bool WindowWatch::frameMapped() { return viewable(m_frame); }

bool WindowWatch::windowMapped() { return viewable(m_window); }

bool WindowWatch::viewable(std::uint32_t window)
{
#ifdef KESTROVA_HAVE_XCB
    if (!m_connection || window == XCB_WINDOW_NONE)
        return false;
    xcb_connection_t *c = m_connection->get();
    const Freed<xcb_get_window_attributes_reply_t> attributes { xcb_get_window_attributes_reply(
        c, xcb_get_window_attributes(c, window), nullptr) };
    // Viewable means that the window and all its ancestors are mapped, so a client still mapped
    // inside an unmapped frame gives false. So does a destroyed window, which yields no reply.
    return attributes.reply && attributes.reply->map_state == XCB_MAP_STATE_VIEWABLE;
#else
    Q_UNUSED(window);
    return false;
#endif
}

} // namespace platform
