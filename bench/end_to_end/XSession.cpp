/*
 * Drives and observes an X display over one xcb connection: input goes out as XTEST requests, and
 * the results come back as root-window events and pixel reads. The constructor's event selection
 * on the root is what makes map, unmap and destroy events of top-level windows arrive. The waits
 * and drainEvents() take them from one shared queue, so an event read by one of them is gone for
 * the next; noteEvent() sees each first and keeps the watched window's unmap time. Deadlines and
 * times share the millisecond scale of clock_ms::now(). Methods use the connection unchecked, so
 * isValid() must hold before they are called.
 */
#include "XSession.h"

#include "Clock.h"

#include <xcb/xtest.h>

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace {

template <typename Reply> struct FreeReply
{
    // xcb hands out replies and events from malloc and leaves them to the caller, so they must go
    // back through free(), not delete.
    void operator()(Reply *reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, FreeReply<Reply>>;

// Between two pixel reads the server gets a moment for the program's own requests, so that the
// stopwatch does not slow down what it measures.
constexpr auto pollPause = std::chrono::microseconds(200);

// Costs a round trip. The 0 for only_if_exists makes the server create a name it does not know
// yet, so the result is 0 only when the request itself failed.
xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    ReplyPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : 0;
}

// The top bit of response_type marks events another client sent with SendEvent; masking it off
// lets them compare equal to the plain type.
int eventType(const xcb_generic_event_t *event) { return event->response_type & 0x7f; }

} // namespace

XSession::XSession()
{
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even when it fails, and that object still has to be
    // disconnected. m_connection is set only after this check, so isValid() stays false on
    // failure.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // The display name picks the screen: ":0.1" gives screenNumber 1, and one step of the iterator
    // reaches it.
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
    m_width = screens.data->width_in_pixels;
    m_height = screens.data->height_in_pixels;
    m_netWmName = atom(connection, "_NET_WM_NAME");
    m_utf8 = atom(connection, "UTF8_STRING");
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, m_root, XCB_CW_EVENT_MASK, &mask);
    // The round trip ensures that the event selection is in force before the constructor returns;
    // a window mapped right afterwards is reported.
    sync();
}

XSession::~XSession()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

// The server handles a connection's requests in order, so the reply to this small request proves
// that the earlier ones have been processed.
void XSession::sync()
{
    ReplyPointer<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void XSession::drainEvents()
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        // An unmap found here is stamped with the time of draining, which can be later than its
        // arrival.
        noteEvent(event, clock_ms::now());
        std::free(event);
    }
}

// Must be called before the input that leads to the unmap, or the event may already have been read
// and dropped. Passing 0 ends the watch.
void XSession::watchUnmap(xcb_window_t window)
{
    m_watched = window;
    m_unmappedAt.reset();
}

void XSession::noteEvent(const xcb_generic_event_t *event, double at)
{
    // Once a time is noted, later unmaps of the same window leave it alone until watchUnmap()
    // resets it.
    if (m_watched == 0 || m_unmappedAt || eventType(event) != XCB_UNMAP_NOTIFY)
        return;
    if (reinterpret_cast<const xcb_unmap_notify_event_t *>(event)->window == m_watched)
        m_unmappedAt = at;
}

std::string XSession::titleOf(xcb_window_t window)
{
    // Both requests go out before either reply is awaited, so the two properties cost one round
    // trip. The length 1024 counts 4-byte units: at most 4096 bytes of title are fetched.
    const xcb_get_property_cookie_t utf8
        = xcb_get_property(m_connection, 0, window, m_netWmName, m_utf8, 0, 1024);
    const xcb_get_property_cookie_t plain
        = xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 1024);
    ReplyPointer<xcb_get_property_reply_t> first(
        xcb_get_property_reply(m_connection, utf8, nullptr));
    ReplyPointer<xcb_get_property_reply_t> second(
        xcb_get_property_reply(m_connection, plain, nullptr));
    for (const auto *reply : { first.get(), second.get() }) {
        // A missing property has type NONE and passes the turn to WM_NAME. The value carries no
        // terminating zero, so its length has to come from the reply.
        if (reply && reply->type != XCB_ATOM_NONE) {
            const char *text = static_cast<const char *>(xcb_get_property_value(reply));
            return std::string(text, std::size_t(xcb_get_property_value_length(reply)));
        }
    }
    return {};
}

// Depth first, the window's own title before its children's. A depth of 3 reaches three levels
// below `window`; a window that vanishes during the search counts as untitled.
std::string XSession::findTitle(xcb_window_t window, int depth)
{
    const std::string own = titleOf(window);
    if (!own.empty() || depth == 0)
        return own;
    ReplyPointer<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
    if (!tree)
        return {};
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const std::string found = findTitle(children[i], depth - 1);
        if (!found.empty())
            return found;
    }
    return {};
}

// Unlike findTitle(), this has no depth limit and needs an exact match; untitled windows on the
// way down are passed through.
xcb_window_t XSession::clientWithTitle(xcb_window_t top, const std::string &title)
{
    if (titleOf(top) == title)
        return top;
    ReplyPointer<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, top), nullptr));
    if (!tree)
        return 0;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (const xcb_window_t found = clientWithTitle(children[i], title))
            return found;
    }
    return 0;
}

std::optional<XSession::Mapped> XSession::describe(xcb_window_t window, double at)
{
    ReplyPointer<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    // The window can be gone between its map event and this query; the caller then skips it.
    if (!geometry)
        return std::nullopt;
    Mapped mapped;
    mapped.window = window;
    mapped.x = geometry->x;
    mapped.y = geometry->y;
    mapped.width = geometry->width;
    mapped.height = geometry->height;
    mapped.at = at;
    // The window manager's frame holds the client one or two levels down.
    mapped.title = findTitle(window, 3);
    return mapped;
}

// Queued events are handled before the deadline is looked at, so even a passed deadline still
// finds a window already reported. Maps that `wanted` refuses are consumed.
std::optional<XSession::Mapped> XSession::waitForMap(
    const std::function<bool(const Mapped &)> &wanted, double deadline)
{
    pollfd descriptor { xcb_get_file_descriptor(m_connection), POLLIN, 0 };
    while (true) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            // Taken before describe(), whose round trips would otherwise be added to the measured
            // time.
            const double at = clock_ms::now();
            std::unique_ptr<xcb_generic_event_t, FreeReply<xcb_generic_event_t>> owned(event);
            noteEvent(event, at);
            if (eventType(event) != XCB_MAP_NOTIFY)
                continue;
            const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event);
            // Only reports made through the root concern its direct children, the top-level
            // windows.
            if (map->event != m_root)
                continue;
            const std::optional<Mapped> mapped = describe(map->window, at);
            if (mapped && wanted(*mapped))
                return mapped;
        }
        const double left = deadline - clock_ms::now();
        if (left <= 0)
            return std::nullopt;
        // The added 1 rounds up: with 0.4 ms left, poll waits 1 ms instead of returning at once
        // and spinning. With 250 ms left it waits 101 ms and then looks again.
        poll(&descriptor, 1, int(std::min(left, 100.0)) + 1);
        // A broken connection keeps the descriptor ready, so without this check the loop would
        // spin until the deadline.
        if (xcb_connection_has_error(m_connection))
            return std::nullopt;
    }
}

// A map event read while waiting here is lost to a later waitForMap(), so waits must follow the
// order in which the events are expected. False means the deadline or a lost connection.
bool XSession::waitForUnmap(xcb_window_t window, double deadline)
{
    pollfd descriptor { xcb_get_file_descriptor(m_connection), POLLIN, 0 };
    while (true) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            noteEvent(event, clock_ms::now());
            const bool unmapped = eventType(event) == XCB_UNMAP_NOTIFY
                && reinterpret_cast<const xcb_unmap_notify_event_t *>(event)->window == window;
            // A destroyed window is off the screen as well, so it ends the wait too.
            const bool destroyed = eventType(event) == XCB_DESTROY_NOTIFY
                && reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window == window;
            std::free(event);
            if (unmapped || destroyed)
                return true;
        }
        const double left = deadline - clock_ms::now();
        if (left <= 0)
            return false;
        poll(&descriptor, 1, int(std::min(left, 100.0)) + 1);
        if (xcb_connection_has_error(m_connection))
            return false;
    }
}

std::uint32_t XSession::pixel(int x, int y)
{
    ReplyPointer<xcb_get_image_reply_t> reply(xcb_get_image_reply(m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, std::int16_t(x),
            std::int16_t(y), 1, 1, ~0u),
        nullptr));
    // The failure value has its top byte set, while screen() and successful reads stay within 24
    // bits. A failed read therefore never equals a desktop pixel.
    if (!reply || xcb_get_image_data_length(reply.get()) < 4)
        return 0xff000000u;
    std::uint32_t value = 0;
    std::memcpy(&value, xcb_get_image_data(reply.get()), 4);
    // At depth 24 the fourth byte is padding with no defined content, so it must not take part in
    // comparisons.
    return value & 0xffffffu;
}

// The time is taken after `ready` returns and so includes the successful read. The deadline is
// checked only between calls: a slow `ready` can overrun it, and a passed deadline means `ready`
// is not called at all.
std::optional<double> XSession::waitUntil(const std::function<bool()> &ready, double deadline)
{
    while (clock_ms::now() < deadline) {
        if (ready())
            return clock_ms::now();
        std::this_thread::sleep_for(pollPause);
    }
    return std::nullopt;
}

std::vector<std::uint32_t> XSession::screen()
{
    std::vector<std::uint32_t> pixels;
    ReplyPointer<xcb_get_image_reply_t> reply(xcb_get_image_reply(m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, 0, 0, std::uint16_t(m_width),
            std::uint16_t(m_height), ~0u),
        nullptr));
    const std::size_t count = std::size_t(m_width) * std::size_t(m_height);
    // Checked before the copy: a shallower screen sends fewer than 4 bytes per pixel, and memcpy
    // would read past the reply. The caller gets an empty vector.
    if (!reply || std::size_t(xcb_get_image_data_length(reply.get())) < count * 4)
        return pixels;
    pixels.resize(count);
    std::memcpy(pixels.data(), xcb_get_image_data(reply.get()), count * 4);
    for (std::uint32_t &value : pixels)
        value &= 0xffffffu;
    return pixels;
}

std::optional<double> XSession::timeScreenRead()
{
    // In bands of 4 MB into one fresh picture of the whole screen, as the program reads it: a
    // single request for the whole screen makes the server build one huge reply, which at 8K
    // takes several times as long as the same pixels in bands.
    constexpr std::size_t bandBytes = std::size_t(4) << 20;
    const std::size_t stride = std::size_t(m_width) * 4;
    // At 3840 x 2160 a row is 15360 bytes, so a band has 273 rows and the screen takes 8 bands,
    // the last of 249 rows. The minimum of 1 keeps the loop moving when a row exceeds a band.
    const int bandRows = std::max(1, int(bandBytes / stride));
    const double asked = clock_ms::now();
    // Allocated after the clock starts and left uninitialised, so the cost of first touching the
    // memory falls inside the measured time.
    std::unique_ptr<std::uint8_t[]> picture(new std::uint8_t[stride * std::size_t(m_height)]);
    for (int top = 0; top < m_height; top += bandRows) {
        const int rows = std::min(bandRows, m_height - top);
        ReplyPointer<xcb_get_image_reply_t> reply(xcb_get_image_reply(m_connection,
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, 0, std::int16_t(top),
                std::uint16_t(m_width), std::uint16_t(rows), ~0u),
            nullptr));
        const std::size_t bytes = stride * std::size_t(rows);
        if (!reply || std::size_t(xcb_get_image_data_length(reply.get())) < bytes)
            return std::nullopt;
        std::memcpy(
            picture.get() + stride * std::size_t(top), xcb_get_image_data(reply.get()), bytes);
    }
    return clock_ms::now() - asked;
}

bool XSession::paintDesktop()
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    // The bands below are written as 4-byte pixels and sent with depth 24, which has to match the
    // root's depth for the pixmap to serve as its background.
    if (screen->root_depth != 24)
        return false;
    const xcb_pixmap_t pixmap = xcb_generate_id(m_connection);
    xcb_create_pixmap(
        m_connection, 24, pixmap, m_root, std::uint16_t(m_width), std::uint16_t(m_height));
    const xcb_gcontext_t context = xcb_generate_id(m_connection);
    xcb_create_gc(m_connection, context, pixmap, 0, nullptr);
    // Rows in bands that fit in one request.
    const std::size_t limit = std::size_t(xcb_get_maximum_request_length(m_connection)) * 4 - 64;
    // The limit is counted in 4-byte units, and 64 bytes are kept back for the request's header.
    // With 65535 units, 262076 bytes remain, which is 17 rows at a width of 3840.
    const int bandRows = std::max(1, int(limit / (std::size_t(m_width) * 4)));
    std::vector<std::uint32_t> band;
    for (int top = 0; top < m_height; top += bandRows) {
        const int rows = std::min(bandRows, m_height - top);
        band.resize(std::size_t(rows) * std::size_t(m_width));
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < m_width; ++x) {
                // Counted from the top of the screen, not of the band, so the pattern runs on
                // across band edges.
                const std::uint32_t row = std::uint32_t(top + y);
                // Red steps with x and green with y, so direct neighbours differ even where a byte
                // wraps. Blue changes every 256 pixels to tell the repeats apart: x 300, y 520
                // gives red 44, green 8 and blue 1 * 7 + 2 * 13 = 33, or 0x2c0821.
                band[std::size_t(y) * std::size_t(m_width) + std::size_t(x)]
                    = ((std::uint32_t(x) & 0xff) << 16) | ((row & 0xff) << 8)
                    | (((std::uint32_t(x) >> 8) * 7 + (row >> 8) * 13) & 0xff);
            }
        }
        xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, context,
            std::uint16_t(m_width), std::uint16_t(rows), 0, std::int16_t(top), 0, 24,
            std::uint32_t(band.size() * 4), reinterpret_cast<const std::uint8_t *>(band.data()));
    }
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_BACK_PIXMAP, &pixmap);
    // Setting a background does not repaint the window; clearing does. A width and height of 0
    // reach to the window's far edges.
    xcb_clear_area(m_connection, 0, m_root, 0, 0, 0, 0);
    // mutter paints a background of its own over the root window and shows only a desktop
    // program's window there, as with-display's pattern does for it.
    const char *windowManager = std::getenv("KESTROVA_WM");
    if (windowManager && std::strcmp(windowManager, "mutter") == 0)
        showDesktopWindow(pixmap);
    xcb_free_gc(m_connection, context);
    // The server keeps the pixmap alive while a window uses it as background, so only the id is
    // given up. This has to come after showDesktopWindow(), which still names it.
    xcb_free_pixmap(m_connection, pixmap);
    sync();
    return !xcb_connection_has_error(m_connection);
}

void XSession::showDesktopWindow(xcb_pixmap_t pixmap)
{
    const xcb_window_t window = xcb_generate_id(m_connection);
    const std::uint32_t values[] = { pixmap };
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, 0, 0,
        std::uint16_t(m_width), std::uint16_t(m_height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
        XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXMAP, values);
    const xcb_atom_t desktopType = atom(m_connection, "_NET_WM_WINDOW_TYPE_DESKTOP");
    // The type is set before the window is mapped, so that the window manager finds it when it
    // first handles the window. The window is never destroyed here and lasts as long as the
    // connection.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window,
        atom(m_connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &desktopType);
    xcb_map_window(m_connection, window);
    sync();
    // Until the window manager has put it on the screen, the screen is not yet the desktop.
    std::this_thread::sleep_for(std::chrono::seconds(2));
}

// Translating (0, 0) also works for a client inside a frame, whose own geometry is relative to
// that frame. Empty if the window no longer exists.
std::optional<std::pair<int, int>> XSession::origin(xcb_window_t window)
{
    ReplyPointer<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
    if (!reply)
        return std::nullopt;
    return std::make_pair(int(reply->dst_x), int(reply->dst_y));
}

void XSession::moveTo(int x, int y)
{
    // A detail of 0 makes the coordinates absolute on the root's screen. The flush sends the
    // request now; xcb would otherwise hold it in its buffer.
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root,
        std::int16_t(x), std::int16_t(y), 0);
    xcb_flush(m_connection);
}

// Acts wherever the pointer is, so moveTo() comes first. It returns once the request is sent,
// without waiting for the server to handle it.
void XSession::button(int number, bool press)
{
    xcb_test_fake_input(m_connection, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE,
        std::uint8_t(number), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_connection);
}

void XSession::click(int number)
{
    button(number, true);
    button(number, false);
}

// Searches the keyboard mapping in all columns, and the lowest keycode wins. A symbol found in a
// shifted column still needs its modifier held by the caller. Returns 0 if no key carries it.
std::uint8_t XSession::keycodeFor(std::uint32_t keysym)
{
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    // Both ends count: keycodes 8 to 255 make 248.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    ReplyPointer<xcb_get_keyboard_mapping_reply_t> reply(xcb_get_keyboard_mapping_reply(
        m_connection,
        xcb_get_keyboard_mapping(m_connection, setup->min_keycode, std::uint8_t(count)), nullptr));
    if (!reply)
        return 0;
    const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int perCode = reply->keysyms_per_keycode;
    for (int code = 0; code < count; ++code) {
        for (int column = 0; column < perCode; ++column) {
            // The table holds perCode symbols per key, starting at min_keycode: with a minimum of
            // 8, row 28 is keycode 36.
            if (symbols[code * perCode + column] == keysym)
                return std::uint8_t(setup->min_keycode + code);
        }
    }
    return 0;
}

void XSession::key(std::uint32_t keysym, bool press)
{
    // The keycode is looked up anew for each event, a round trip made before the input is sent, so
    // a time taken before the call includes it.
    xcb_test_fake_input(m_connection, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycodeFor(keysym),
        XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_connection);
}

void XSession::tap(std::uint32_t keysym)
{
    key(keysym, true);
    key(keysym, false);
}
