/*
 * Times two ways of putting a picture of the screen into a full-screen window, over one X
 * connection. The constructor does the slow preparation once, so that it stays out of the measured
 * times. Each measurement reads the watched pixel, starts the clock, builds a window whose picture
 * has that pixel inverted, and polls the root until the inverted value appears. It then drops the
 * window and waits, because the next measurement takes its reference from the plain desktop.
 */
#include "Floor.h"

#include "Clock.h"

#include <xcb/shm.h>

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace {

constexpr double boundMs = 5000;

template <typename Reply> struct FreeReply
{
    void operator()(Reply *reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, FreeReply<Reply>>;

// Gives 0, the X protocol's None, when the request fails.
xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    ReplyPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : 0;
}

} // namespace

Floor::Floor()
{
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even on failure, and it still has to be released.
    // `m_connection` stays null, which both measurements and the destructor test.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    m_screen = screens.data;
    m_width = m_screen->width_in_pixels;
    m_height = m_screen->height_in_pixels;
    // Where the program's overlay is watched after its second Start, on the frame's left line.
    m_watchX = 0;
    m_watchY = m_height - 12;
    m_state = atom(connection, "_NET_WM_STATE");
    m_fullScreen = atom(connection, "_NET_WM_STATE_FULLSCREEN");
    // The client-side way writes 4-byte pixels and puts them with depth 24. On another depth no
    // segment is made, so `isValid` is false, while `serverSide` can still run.
    if (m_screen->root_depth != 24)
        return;

    // For 1920 x 1080 this is 8294400 bytes.
    const std::size_t bytes = std::size_t(m_width) * std::size_t(m_height) * 4;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0)
        return;
    void *address = shmat(id, nullptr, 0);
    const std::uint32_t segment = xcb_generate_id(connection);
    // The checked request waits for the server's answer, so the attachment is settled before the
    // segment is marked for removal below.
    xcb_generic_error_t *error = address == reinterpret_cast<void *>(-1)
        ? nullptr
        : xcb_request_check(connection, xcb_shm_attach_checked(connection, segment, id, 0));
    // Marked for removal only after both sides have had their chance to attach. The memory lasts
    // until the last of them detaches, so it cannot outlive a crash, and the failure paths below
    // need no removal of their own.
    shmctl(id, IPC_RMID, nullptr);
    if (address == reinterpret_cast<void *>(-1))
        return;
    if (error) {
        std::free(error);
        shmdt(address);
        return;
    }
    m_segment = segment;
    m_segmentAddress = address;
    m_segmentBytes = bytes;
    // Warm: every page touched, and the server has read into it once.
    std::memset(m_segmentAddress, 0, m_segmentBytes);
    std::free(xcb_shm_get_image_reply(connection,
        xcb_shm_get_image(connection, m_screen->root, 0, 0, std::uint16_t(m_width),
            std::uint16_t(m_height), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, m_segment, 0),
        nullptr));
}

Floor::~Floor()
{
    if (!m_connection)
        return;
    if (m_segmentAddress) {
        // The server lets go first, and `sync` makes sure it has done so before this side unmaps
        // the memory.
        xcb_shm_detach(m_connection, m_segment);
        sync();
        shmdt(m_segmentAddress);
    }
    xcb_disconnect(m_connection);
}

// A request with a reply, used for its round trip: the server handles one connection's requests in
// order, so everything sent earlier has been processed when it returns.
void Floor::sync()
{
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

std::uint32_t Floor::watchedPixel()
{
    ReplyPointer<xcb_get_image_reply_t> reply(xcb_get_image_reply(m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_screen->root,
            std::int16_t(m_watchX), std::int16_t(m_watchY), 1, 1, ~0u),
        nullptr));
    // The top byte is set in this failure value, so it never equals a wanted colour, which has 24
    // bits.
    if (!reply || xcb_get_image_data_length(reply.get()) < 4)
        return 0xff000000u;
    std::uint32_t value = 0;
    std::memcpy(&value, xcb_get_image_data(reply.get()), 4);
    return value & 0xffffffu;
}

// `deadline` is a point on the `clock_ms::now()` scale, not a duration. Each look costs a round
// trip plus a pause of at least 0.2 ms, which limits how finely the moment is caught.
std::optional<double> Floor::waitForPixel(std::uint32_t wanted, double deadline)
{
    while (clock_ms::now() < deadline) {
        if (watchedPixel() == wanted)
            return clock_ms::now();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return std::nullopt;
}

// With XCB_NONE the server paints no background and the desktop stays visible until the client
// draws; with a pixmap the server paints the picture itself.
xcb_window_t Floor::makeWindow(xcb_pixmap_t background)
{
    const xcb_window_t window = xcb_generate_id(m_connection);
    const std::uint32_t values[]
        = { background, XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY };
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_screen->root, 0, 0,
        std::uint16_t(m_width), std::uint16_t(m_height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
        m_screen->root_visual, XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
    // Set before mapping, because a window manager reads the initial state when the window is
    // mapped.
    xcb_change_property(
        m_connection, XCB_PROP_MODE_REPLACE, window, m_state, XCB_ATOM_ATOM, 32, 1, &m_fullScreen);
    const char title[] = "kestrova-floor";
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
        XCB_ATOM_STRING, 8, sizeof title - 1, title);
    xcb_map_window(m_connection, window);
    xcb_flush(m_connection);
    return window;
}

void Floor::dropWindow(xcb_window_t window)
{
    xcb_destroy_window(m_connection, window);
    sync();
    // `clientSide` accepts an Expose event without checking its window, so one left over from this
    // window would end its next wait too early.
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
        std::free(event);
    // The next measurement starts from the plain desktop again, with any fade-out over.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

std::optional<double> Floor::clientSide()
{
    if (!isValid())
        return std::nullopt;
    const std::uint32_t desktop = watchedPixel();
    // A desktop pixel of 0x336699 makes 0xcc9966 the wanted value; a pixel and its inverse always
    // differ.
    const std::uint32_t wanted = ~desktop & 0xffffffu;
    const double begun = clock_ms::now();
    // Waiting for the reply means the segment holds the whole picture before the pixel in it is
    // changed.
    std::free(xcb_shm_get_image_reply(m_connection,
        xcb_shm_get_image(m_connection, m_screen->root, 0, 0, std::uint16_t(m_width),
            std::uint16_t(m_height), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, m_segment, 0),
        nullptr));
    auto *pixels = static_cast<std::uint32_t *>(m_segmentAddress);
    // Rows follow each other without padding: at 1920 x 1080 the watched pixel (0, 1068) has index
    // 1068 * 1920 = 2050560.
    pixels[std::size_t(m_watchY) * std::size_t(m_width) + std::size_t(m_watchX)] ^= 0xffffffu;
    const xcb_window_t window = makeWindow(XCB_NONE);
    const xcb_gcontext_t gc = xcb_generate_id(m_connection);
    xcb_create_gc(m_connection, gc, window, 0, nullptr);
    // The picture goes in once the server says the window is on the screen.
    pollfd descriptor { xcb_get_file_descriptor(m_connection), POLLIN, 0 };
    bool exposed = false;
    while (!exposed && clock_ms::now() < begun + boundMs) {
        // Events already read into xcb's own queue would not wake `poll`, so the queue is emptied
        // before sleeping on the socket.
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            // The mask removes the bit that marks events sent by another client.
            exposed = exposed || (event->response_type & 0x7f) == XCB_EXPOSE;
            std::free(event);
        }
        if (!exposed)
            poll(&descriptor, 1, 10);
    }
    std::optional<double> shown;
    if (exposed) {
        xcb_shm_put_image(m_connection, window, gc, std::uint16_t(m_width), std::uint16_t(m_height),
            0, 0, std::uint16_t(m_width), std::uint16_t(m_height), 0, 0, 24,
            XCB_IMAGE_FORMAT_Z_PIXMAP, 0, m_segment, 0);
        xcb_flush(m_connection);
        shown = waitForPixel(wanted, begun + boundMs);
    }
    xcb_free_gc(m_connection, gc);
    dropWindow(window);
    if (!shown)
        return std::nullopt;
    return *shown - begun;
}

// Needs only the connection, not the shared segment. The clock starts after the desktop pixel is
// read, so that round trip is not counted.
std::optional<double> Floor::serverSide()
{
    if (!m_connection)
        return std::nullopt;
    const std::uint32_t desktop = watchedPixel();
    const std::uint32_t wanted = ~desktop & 0xffffffu;
    const double begun = clock_ms::now();
    const xcb_pixmap_t pixmap = xcb_generate_id(m_connection);
    xcb_create_pixmap(m_connection, m_screen->root_depth, pixmap, m_screen->root,
        std::uint16_t(m_width), std::uint16_t(m_height));
    // What the screen shows, windows included, not only the root's own background.
    const xcb_gcontext_t copying = xcb_generate_id(m_connection);
    const std::uint32_t include = XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS;
    xcb_create_gc(m_connection, copying, pixmap, XCB_GC_SUBWINDOW_MODE, &include);
    xcb_copy_area(m_connection, m_screen->root, pixmap, copying, 0, 0, 0, 0, std::uint16_t(m_width),
        std::uint16_t(m_height));
    const xcb_gcontext_t inverting = xcb_generate_id(m_connection);
    // Inverting flips the bits already in the pixmap, so the copy has to come first and no colour
    // has to be fetched.
    const std::uint32_t invert = XCB_GX_INVERT;
    xcb_create_gc(m_connection, inverting, pixmap, XCB_GC_FUNCTION, &invert);
    const xcb_rectangle_t dot { std::int16_t(m_watchX), std::int16_t(m_watchY), 1, 1 };
    xcb_poly_fill_rectangle(m_connection, pixmap, inverting, 1, &dot);
    const xcb_window_t window = makeWindow(pixmap);
    // Freeing drops only the name; the server keeps the pixmap's contents while the window uses
    // them as its background.
    xcb_free_pixmap(m_connection, pixmap);
    xcb_free_gc(m_connection, copying);
    xcb_free_gc(m_connection, inverting);
    const std::optional<double> shown = waitForPixel(wanted, begun + boundMs);
    dropWindow(window);
    if (!shown)
        return std::nullopt;
    return *shown - begun;
}
