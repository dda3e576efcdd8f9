// Start -> overlay on the screen, as a person sees it: the program runs on the display this
// benchmark is started on (with-display), the pointer stands on Start, and each run presses
// the button through XTEST and waits for the window manager to map a window that covers the
// whole screen. Prints every run and the median.

#include "session/KestrovaSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

template <typename Reply> struct Freed
{
    Reply *reply;
    ~Freed() { std::free(reply); }
};

bool coversScreen(xcb_connection_t *c, xcb_window_t window, const xcb_screen_t *screen)
{
    const Freed<xcb_get_window_attributes_reply_t> attributes { xcb_get_window_attributes_reply(
        c, xcb_get_window_attributes(c, window), nullptr) };
    if (!attributes.reply || attributes.reply->map_state != XCB_MAP_STATE_VIEWABLE)
        return false;
    const Freed<xcb_get_geometry_reply_t> geometry { xcb_get_geometry_reply(
        c, xcb_get_geometry(c, window), nullptr) };
    return geometry.reply && geometry.reply->x == 0 && geometry.reply->y == 0
        && geometry.reply->width == screen->width_in_pixels
        && geometry.reply->height == screen->height_in_pixels;
}

// The children of the root window that cover the screen now: a desktop window, for one.
std::vector<xcb_window_t> coveringNow(xcb_connection_t *c, const xcb_screen_t *screen)
{
    std::vector<xcb_window_t> covering;
    const Freed<xcb_query_tree_reply_t> tree { xcb_query_tree_reply(
        c, xcb_query_tree(c, screen->root), nullptr) };
    if (!tree.reply)
        return covering;
    const xcb_window_t *children = xcb_query_tree_children(tree.reply);
    for (int i = 0; i < xcb_query_tree_children_length(tree.reply); ++i) {
        if (coversScreen(c, children[i], screen))
            covering.push_back(children[i]);
    }
    return covering;
}

// Presses and releases the left button, then waits until a child of the root window that did
// not cover the screen before comes to cover it, mapped; the milliseconds from the press, or
// -1 after 5 s.
double pressAndWaitForOverlay(xcb_connection_t *c, const xcb_screen_t *screen)
{
    const std::vector<xcb_window_t> before = coveringNow(c, screen);
    const std::uint32_t events[] = { XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY };
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, events);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    while (xcb_generic_event_t *stale = xcb_poll_for_event(c))
        std::free(stale);
    QElapsedTimer clock;
    clock.start();
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
    double found = -1;
    while (found < 0 && clock.elapsed() < 5000) {
        xcb_generic_event_t *event = xcb_poll_for_event(c);
        if (!event) {
            QThread::usleep(200);
            continue;
        }
        const auto type = event->response_type & 0x7f;
        xcb_window_t window = XCB_WINDOW_NONE;
        if (type == XCB_MAP_NOTIFY)
            window = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
        else if (type == XCB_CONFIGURE_NOTIFY)
            window = reinterpret_cast<xcb_configure_notify_event_t *>(event)->window;
        const double at = double(clock.nsecsElapsed()) / 1e6;
        std::free(event);
        if (window != XCB_WINDOW_NONE
            && std::find(before.begin(), before.end(), window) == before.end()
            && coversScreen(c, window, screen))
            found = at;
    }
    const std::uint32_t none[] = { XCB_EVENT_MASK_NO_EVENT };
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, none);
    xcb_flush(c);
    return found;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    KestrovaSession session;
    if (!session.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(session.error()));
        return 1;
    }
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const QRect client = session.mainClient();
        session.x().mouseMove(client.topLeft() + KestrovaSession::startButton());
        KestrovaSession::settle(200);
        const double ms = pressAndWaitForOverlay(c, screen);
        std::printf("run %2d: %.1f ms\n", run + 1, ms);
        if (ms < 0 || !session.finishCapture(QStringLiteral("Escape"))) {
            std::fprintf(stderr, "run %d: %s\n", run + 1, qPrintable(session.error()));
            return 1;
        }
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    const std::size_t middle = times.size() / 2;
    const double median
        = times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
    std::printf("start -> overlay mapped (%s%s, %s dpi): median of %d runs %.1f ms, min %.1f, "
                "max %.1f\n",
        qPrintable(qEnvironmentVariable("KESTROVA_WM")),
        qEnvironmentVariableIsEmpty("KESTROVA_COMPOSITOR")
            ? ""
            : qPrintable(QStringLiteral(" + ") + qEnvironmentVariable("KESTROVA_COMPOSITOR")),
        qPrintable(qEnvironmentVariable("KESTROVA_DPI")), runs, median, times.front(),
        times.back());
    xcb_disconnect(c);
    return 0;
}
