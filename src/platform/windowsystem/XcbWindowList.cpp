#include "platform/windowsystem/XcbWindowList.h"

#include "platform/windowsystem/XcbConnection.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

namespace {

    struct FreeReply
    {
        void operator()(void *reply) const { std::free(reply); }
    };
    template <typename Reply> using Owned = std::unique_ptr<Reply, FreeReply>;

    // A window manager nests its frames only a level or two deep; this bounds a broken tree.
    constexpr int deepestFrame = 16;

    std::vector<xcb_window_t> windowList(xcb_get_property_reply_t *reply)
    {
        std::vector<xcb_window_t> windows;
        if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32)
            return windows;
        const auto count = std::size_t(xcb_get_property_value_length(reply)) / sizeof(xcb_window_t);
        windows.resize(count);
        if (count > 0)
            std::memcpy(
                windows.data(), xcb_get_property_value(reply), count * sizeof(xcb_window_t));
        return windows;
    }

    // The client list in stacking order, bottom first; nothing where no window manager keeps it.
    std::optional<std::vector<xcb_window_t>> clientList(const XcbConnection &x)
    {
        const std::optional<xcb_atom_t> atom = x.existingAtom("_NET_CLIENT_LIST_STACKING");
        if (!atom)
            return std::nullopt;
        xcb_connection_t *c = x.get();
        // The longest list the property may hold: far more windows than any desktop shows.
        constexpr std::uint32_t mostWords = 1u << 16;
        const Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            c, xcb_get_property(c, 0, x.root(), *atom, XCB_ATOM_WINDOW, 0, mostWords), nullptr));
        if (!reply || reply->type != XCB_ATOM_WINDOW)
            return std::nullopt;
        return windowList(reply.get());
    }

    std::vector<xcb_window_t> rootChildren(const XcbConnection &x)
    {
        xcb_connection_t *c = x.get();
        const Owned<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, x.root()), nullptr));
        if (!tree)
            return {};
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        return std::vector<xcb_window_t>(
            children, children + xcb_query_tree_children_length(tree.get()));
    }

    // The child of the root that holds each window: the window manager's frame, or the window
    // itself where it has none; XCB_WINDOW_NONE for a window that has gone meanwhile.
    std::vector<xcb_window_t> outermostFrames(
        xcb_connection_t *c, std::vector<xcb_window_t> windows)
    {
        std::vector<bool> found(windows.size(), false);
        std::vector<xcb_query_tree_cookie_t> cookies(windows.size());
        for (int depth = 0; depth < deepestFrame; ++depth) {
            bool climbing = false;
            for (std::size_t i = 0; i < windows.size(); ++i) {
                if (!found[i])
                    cookies[i] = xcb_query_tree(c, windows[i]);
            }
            for (std::size_t i = 0; i < windows.size(); ++i) {
                if (found[i])
                    continue;
                const Owned<xcb_query_tree_reply_t> tree(
                    xcb_query_tree_reply(c, cookies[i], nullptr));
                found[i] = true;
                if (!tree) {
                    windows[i] = XCB_WINDOW_NONE;
                } else if (tree->parent != tree->root && tree->parent != XCB_WINDOW_NONE) {
                    windows[i] = tree->parent;
                    found[i] = false;
                    climbing = true;
                }
            }
            if (!climbing)
                break;
        }
        return windows;
    }

    // Whether the window manager says the client is hidden: minimised, where it keeps the frame
    // of a minimised window mapped.
    bool saysHidden(xcb_get_property_reply_t *state, std::optional<xcb_atom_t> hidden)
    {
        if (!state || !hidden || state->type != XCB_ATOM_ATOM || state->format != 32)
            return false;
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(state));
        const int count = xcb_get_property_value_length(state) / int(sizeof(xcb_atom_t));
        for (int i = 0; i < count; ++i) {
            if (atoms[i] == *hidden)
                return true;
        }
        return false;
    }

} // namespace

std::optional<QList<QRect>> XcbWindowList::outerRectangles(const QList<std::uint32_t> &own)
{
    const XcbConnection x;
    if (!x.isValid() || x.isXwayland())
        return std::nullopt;
    xcb_connection_t *c = x.get();
    const std::optional<std::vector<xcb_window_t>> clients = clientList(x);
    std::vector<xcb_window_t> windows;
    for (const xcb_window_t window : clients ? *clients : rootChildren(x)) {
        if (!own.contains(window))
            windows.push_back(window);
    }
    const std::vector<xcb_window_t> frames = clients ? outermostFrames(c, windows) : windows;

    const std::optional<xcb_atom_t> stateAtom = x.existingAtom("_NET_WM_STATE");
    const std::optional<xcb_atom_t> hiddenAtom = x.existingAtom("_NET_WM_STATE_HIDDEN");
    std::vector<xcb_get_geometry_cookie_t> geometries(frames.size());
    std::vector<xcb_get_window_attributes_cookie_t> attributes(frames.size());
    std::vector<xcb_get_property_cookie_t> states(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i] == XCB_WINDOW_NONE)
            continue;
        geometries[i] = xcb_get_geometry(c, frames[i]);
        attributes[i] = xcb_get_window_attributes(c, frames[i]);
        if (stateAtom)
            states[i] = xcb_get_property(c, 0, windows[i], *stateAtom, XCB_ATOM_ATOM, 0, 64);
    }
    QList<QRect> places;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i] == XCB_WINDOW_NONE)
            continue;
        const Owned<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(c, geometries[i], nullptr));
        const Owned<xcb_get_window_attributes_reply_t> shown(
            xcb_get_window_attributes_reply(c, attributes[i], nullptr));
        const Owned<xcb_get_property_reply_t> state(
            stateAtom ? xcb_get_property_reply(c, states[i], nullptr) : nullptr);
        if (!geometry || !shown || shown->map_state != XCB_MAP_STATE_VIEWABLE
            || shown->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT)
            continue;
        // Without a window manager, menus and tooltips (override-redirect windows) are no
        // windows to pick; under one, they are not in its list anyway.
        if (!clients && shown->override_redirect)
            continue;
        if (saysHidden(state.get(), hiddenAtom))
            continue;
        // The frame is a child of the root, so its place is in root coordinates; its border
        // lies around its size.
        const int border = geometry->border_width;
        places.prepend(QRect(
            geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border));
    }
    return places;
}

} // namespace platform
