// kestrova_root_background [--desktop-window] FILE.png: makes the picture the X display's desktop
// the way wallpaper setters do: a pixmap that outlives this tool becomes the root window's
// background, and _XROOTPMAP_ID and ESETROOT_PMAP_ID name it, so that compositors, which paint the
// desktop themselves, paint this picture too. With --desktop-window a full-screen window of the
// desktop type shows the same pixmap as well, for window managers that paint over the root
// window and show only such a window, as a desktop program would make.
//
// kestrova_root_background --compositor-runs: exits with 0 when a compositing manager holds the
// display's _NET_WM_CM_S selection, 1 when none does.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie
        = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

// Sends the picture to the pixmap in bands that fit the server's request limit.
bool putPicture(xcb_connection_t *connection, xcb_pixmap_t pixmap, xcb_gcontext_t gc,
    const QImage &picture, std::uint8_t depth)
{
    const std::size_t limit = std::size_t(xcb_get_maximum_request_length(connection)) * 4;
    const std::size_t rowBytes = std::size_t(picture.width()) * 4;
    const int bandRows = std::max<int>(1, int((limit - 64) / rowBytes));
    std::vector<std::uint8_t> band;
    for (int top = 0; top < picture.height(); top += bandRows) {
        const int rows = std::min(bandRows, picture.height() - top);
        band.resize(rowBytes * std::size_t(rows));
        for (int row = 0; row < rows; ++row) {
            std::memcpy(band.data() + rowBytes * std::size_t(row), picture.constScanLine(top + row),
                rowBytes);
        }
        const xcb_void_cookie_t cookie
            = xcb_put_image_checked(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc,
                std::uint16_t(picture.width()), std::uint16_t(rows), 0, std::int16_t(top), 0, depth,
                std::uint32_t(band.size()), band.data());
        if (xcb_generic_error_t *error = xcb_request_check(connection, cookie)) {
            std::fprintf(stderr, "kestrova_root_background: PutImage failed (error %d)\n",
                error->error_code);
            std::free(error);
            return false;
        }
    }
    return true;
}

bool compositorRuns(xcb_connection_t *connection, int screenNumber)
{
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screenNumber);
    const xcb_get_selection_owner_cookie_t cookie
        = xcb_get_selection_owner(connection, atom(connection, name.constData()));
    xcb_get_selection_owner_reply_t *reply
        = xcb_get_selection_owner_reply(connection, cookie, nullptr);
    const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
    std::free(reply);
    return owned;
}

// A window of the desktop type over the whole screen, its background the desktop's pixmap.
void makeDesktopWindow(xcb_connection_t *connection, xcb_screen_t *screen, xcb_pixmap_t pixmap)
{
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t values[] = { pixmap };
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0,
        screen->width_in_pixels, screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
        screen->root_visual, XCB_CW_BACK_PIXMAP, values);
    const xcb_atom_t desktopType = atom(connection, "_NET_WM_WINDOW_TYPE_DESKTOP");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
        atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &desktopType);
    const char title[] = "kestrova-desktop";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
        XCB_ATOM_STRING, 8, sizeof title - 1, title);
    xcb_map_window(connection, window);
}

} // namespace

int main(int argc, char *argv[])
{
    const QByteArray first = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const bool checkCompositor = argc == 2 && first == "--compositor-runs";
    const bool desktopWindow = argc == 3 && first == "--desktop-window";
    if (argc != 2 && !desktopWindow) {
        std::fprintf(
            stderr, "usage: %s [--desktop-window] FILE.png | --compositor-runs\n", argv[0]);
        return 2;
    }
    if (checkCompositor) {
        int number = 0;
        xcb_connection_t *connection = xcb_connect(nullptr, &number);
        if (xcb_connection_has_error(connection))
            return 2;
        const bool runs = compositorRuns(connection, number);
        xcb_disconnect(connection);
        return runs ? 0 : 1;
    }
    QImage picture(QString::fromLocal8Bit(argv[argc - 1]));
    if (picture.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[argc - 1]);
        return 1;
    }
    // Little-endian 32-bit pixels with blue in the low byte: the layout of a depth-24 TrueColor
    // screen on every server these tests meet.
    picture = picture.convertToFormat(QImage::Format_RGB32);

    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    xcb_screen_t *screen = screens.data;
    if (screen->root_depth != 24 && screen->root_depth != 32) {
        std::fprintf(
            stderr, "%s: a root depth of %d is not supported\n", argv[0], screen->root_depth);
        return 1;
    }

    const xcb_pixmap_t pixmap = xcb_generate_id(connection);
    xcb_create_pixmap(connection, screen->root_depth, pixmap, screen->root,
        std::uint16_t(picture.width()), std::uint16_t(picture.height()));
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, pixmap, 0, nullptr);
    if (!putPicture(connection, pixmap, gc, picture, screen->root_depth))
        return 1;
    xcb_free_gc(connection, gc);

    const std::uint32_t background[] = { pixmap };
    xcb_change_window_attributes(connection, screen->root, XCB_CW_BACK_PIXMAP, background);
    xcb_clear_area(connection, 0, screen->root, 0, 0, 0, 0);
    for (const char *name : { "_XROOTPMAP_ID", "ESETROOT_PMAP_ID" }) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, screen->root, atom(connection, name),
            XCB_ATOM_PIXMAP, 32, 1, &pixmap);
    }
    if (desktopWindow)
        makeDesktopWindow(connection, screen, pixmap);
    // The pixmap (and the window) must stay when this tool disconnects.
    xcb_set_close_down_mode(connection, XCB_CLOSE_DOWN_RETAIN_PERMANENT);
    const xcb_get_input_focus_cookie_t sync = xcb_get_input_focus(connection);
    std::free(xcb_get_input_focus_reply(connection, sync, nullptr));
    xcb_disconnect(connection);
    return 0;
}
