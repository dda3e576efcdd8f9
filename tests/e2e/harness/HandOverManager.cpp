// A clipboard manager that takes the freedesktop hand-over and nothing else, for the tests of
// a program that ends while its picture is on the clipboard: it owns CLIPBOARD_MANAGER, and on
// SAVE_TARGETS fetches the clipboard's image/png from its owner, confirms, and serves that PNG
// as the clipboard once the owner has gone. Debian's managers either copy the clipboard on
// every change instead (xfce4-clipman) or need a whole desktop session, so the hand-over itself
// is tested against this one.
//
//   kestrova_hand_over_manager
//
// Prints "ready" once it owns CLIPBOARD_MANAGER and "kept N" once it holds N bytes of PNG.
// Runs until it is stopped. Small pictures only: a PNG sent in pieces (INCR) is refused.

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// The connection is shared by the helpers below and must be open before the first call to any of
// them.
xcb_connection_t *x = nullptr;

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The 0 for only-if-exists makes the server create a name it does not know, so XCB_ATOM_NONE comes
// back only when the request fails.
xcb_atom_t atom(const char *name)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Waits for the server's answer. Requests are processed in order, so an ownership change sent just
// before is already in effect in the result.
xcb_window_t owner(xcb_atom_t selection)
{
    Reply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(x, xcb_get_selection_owner(x, selection), nullptr),
        &std::free);
    return reply ? reply->owner : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

// Ends a selection request. The property must hold the data before this is called, because the
// requestor may read it as soon as the event arrives; XCB_ATOM_NONE as the property means refused.
// The time repeats that of the request, so that the requestor can match the answer.
void notify(xcb_window_t requestor, xcb_atom_t selection, xcb_atom_t target, xcb_atom_t property,
    xcb_timestamp_t time)
{
    xcb_selection_notify_event_t event {};
    event.response_type = XCB_SELECTION_NOTIFY;
    event.requestor = requestor;
    event.selection = selection;
    event.target = target;
    event.property = property;
    event.time = time;
    xcb_send_event(
        x, 0, requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    xcb_flush(x);
}

} // namespace

int main()
{
    x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x))
        return 1;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const xcb_atom_t manager = atom("CLIPBOARD_MANAGER");
    const xcb_atom_t clipboard = atom("CLIPBOARD");
    const xcb_atom_t saveTargets = atom("SAVE_TARGETS");
    const xcb_atom_t targets = atom("TARGETS");
    const xcb_atom_t png = atom("image/png");
    const xcb_atom_t incr = atom("INCR");
    const xcb_atom_t kept = atom("KESTROVA_TEST_KEPT");

    const xcb_window_t window = xcb_generate_id(x);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // The window is never mapped; it owns the selections and receives the picture as a property.
    // An input-only window must have depth 0 and border width 0, otherwise the server rejects it.
    xcb_create_window(x, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_set_selection_owner(x, window, manager, XCB_CURRENT_TIME);
    // Taking a selection has no reply, so asking for the owner is the way to learn whether it
    // worked.
    if (owner(manager) != window)
        return 1;
    std::printf("ready\n");
    // Output to a pipe is buffered, so without the flush a waiting test would not see the line.
    std::fflush(stdout);

    // XCB_WINDOW_NONE means that no hand-over is pending. The three values are kept because the
    // answer to SAVE_TARGETS is sent only after the clipboard's owner has delivered the picture.
    xcb_window_t requestor = XCB_WINDOW_NONE;
    xcb_atom_t requestProperty = XCB_ATOM_NONE;
    xcb_timestamp_t requestTime = XCB_CURRENT_TIME;
    std::vector<char> picture;
    bool serving = false;
    for (;;) {
        // Polls instead of blocking, because the clipboard's owner going away sends this client no
        // event; the idle branch has to look for it.
        xcb_generic_event_t *event = xcb_poll_for_event(x);
        if (!event) {
            if (xcb_connection_has_error(x))
                return 0;
            // Once the program has gone, the kept picture becomes the clipboard.
            if (!picture.empty() && !serving && owner(clipboard) == XCB_WINDOW_NONE) {
                // The claim is checked, since another client may take the clipboard first. serving
                // then stays false and a later idle pass tries again if the clipboard is free.
                xcb_set_selection_owner(x, window, clipboard, XCB_CURRENT_TIME);
                serving = owner(clipboard) == window;
                xcb_flush(x);
            }
            struct timespec pause
            {
                0, 20'000'000
            };
            nanosleep(&pause, nullptr);
            continue;
        }
        // The high bit marks events sent by another client. SelectionNotify comes from the
        // selection's owner that way, as 31 + 128 = 159, and matches only once the bit is masked
        // off.
        const int type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_REQUEST) {
            auto *request = reinterpret_cast<xcb_selection_request_event_t *>(event);
            // Older clients may leave the property empty; by convention the target's name then
            // serves as the property.
            const xcb_atom_t property
                = request->property == XCB_ATOM_NONE ? request->target : request->property;
            if (request->selection == manager && request->target == saveTargets
                && requestor == XCB_WINDOW_NONE) {
                requestor = request->requestor;
                requestProperty = property;
                requestTime = request->time;
                // Only starts the transfer. The owner's answer arrives as a SelectionNotify event,
                // where the waiting requestor is answered too.
                xcb_convert_selection(x, window, clipboard, png, kept, XCB_CURRENT_TIME);
                xcb_flush(x);
            } else if (request->selection == clipboard && serving && request->target == targets) {
                const xcb_atom_t offered[] = { targets, png };
                xcb_change_property(x, XCB_PROP_MODE_REPLACE, request->requestor, property,
                    XCB_ATOM_ATOM, 32, 2, offered);
                notify(request->requestor, clipboard, targets, property, request->time);
            } else if (request->selection == clipboard && serving && request->target == png) {
                // Format 8 makes the length count bytes; the atom list above uses format 32, where
                // 2 counts atoms.
                xcb_change_property(x, XCB_PROP_MODE_REPLACE, request->requestor, property, png, 8,
                    static_cast<uint32_t>(picture.size()), picture.data());
                notify(request->requestor, clipboard, png, property, request->time);
            } else {
                // Refuses everything else, including a second SAVE_TARGETS while one is pending
                // and clipboard requests before this window serves it. Without an answer the
                // requestor would wait until its own timeout.
                notify(request->requestor, request->selection, request->target, XCB_ATOM_NONE,
                    request->time);
            }
        } else if (type == XCB_SELECTION_NOTIFY) {
            auto *answer = reinterpret_cast<xcb_selection_notify_event_t *>(event);
            bool ok = false;
            // An owner that cannot supply PNG answers with no property; ok stays false and the
            // refusal is passed on.
            if (answer->property == kept) {
                // The 1 deletes the property once it is read completely. The length counts 4-byte
                // units, so up to 256 MiB fit.
                Reply<xcb_get_property_reply_t> data(
                    xcb_get_property_reply(x,
                        xcb_get_property(
                            x, 1, window, kept, XCB_GET_PROPERTY_TYPE_ANY, 0, 64 * 1024 * 1024),
                        nullptr),
                    &std::free);
                if (data && data->type != incr && data->format == 8) {
                    const char *bytes
                        = static_cast<const char *>(xcb_get_property_value(data.get()));
                    // Copied, because the reply is freed at the end of this block.
                    picture.assign(bytes, bytes + xcb_get_property_value_length(data.get()));
                    ok = !picture.empty();
                }
            }
            if (requestor != XCB_WINDOW_NONE) {
                notify(requestor, manager, saveTargets,
                    ok ? requestProperty : static_cast<xcb_atom_t>(XCB_ATOM_NONE), requestTime);
                // Marks the hand-over as answered, whether it succeeded or not, so the next
                // SAVE_TARGETS is accepted.
                requestor = XCB_WINDOW_NONE;
            }
            if (ok) {
                std::printf("kept %zu\n", picture.size());
                std::fflush(stdout);
            }
        } else if (type == XCB_SELECTION_CLEAR) {
            auto *clear = reinterpret_cast<xcb_selection_clear_event_t *>(event);
            // Another client has taken the clipboard. Dropping the picture keeps the idle branch
            // from claiming the clipboard again with old content when that client leaves.
            if (clear->selection == clipboard) {
                serving = false;
                picture.clear();
            }
        }
        std::free(event);
    }
}
