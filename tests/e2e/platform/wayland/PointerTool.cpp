// kestrova_wl_pointer WIDTHxHEIGHT ACTION...: moves and presses a pointer on a wlroots
// compositor through its virtual-pointer protocol, for end-to-end tests on a headless
// compositor, which has no pointer of its own. WIDTHxHEIGHT is the whole output layout; each
// ACTION is "move X Y" (layout pixels), "down", "up" or "button N down|up" (N as in
// linux/input-event-codes.h, 272 the left button), "sleep MS".

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

namespace {

constexpr std::uint32_t leftButton = 272;

zwlr_virtual_pointer_manager_v1 *manager = nullptr;

void global(void *, wl_registry *registry, std::uint32_t name, const char *interface, std::uint32_t)
{
    if (std::string_view(interface) == zwlr_virtual_pointer_manager_v1_interface.name) {
        manager = static_cast<zwlr_virtual_pointer_manager_v1 *>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
}

void globalRemove(void *, wl_registry *, std::uint32_t) { }

const wl_registry_listener registryListener = { global, globalRemove };

std::uint32_t now()
{
    using namespace std::chrono;
    return std::uint32_t(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int fail(const char *message)
{
    std::fprintf(stderr, "kestrova_wl_pointer: %s\n", message);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    unsigned width = 0;
    unsigned height = 0;
    if (argc < 3 || std::sscanf(argv[1], "%ux%u", &width, &height) != 2 || width == 0
        || height == 0)
        return fail("usage: kestrova_wl_pointer WIDTHxHEIGHT move X Y | down | up | ...");
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return fail("cannot connect to the Wayland display");
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    wl_display_roundtrip(display);
    if (!manager)
        return fail("the compositor offers no virtual pointer");
    zwlr_virtual_pointer_v1 *pointer
        = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, nullptr);

    for (int i = 2; i < argc; ++i) {
        const std::string_view action(argv[i]);
        if (action == "move" && i + 2 < argc) {
            const unsigned x = unsigned(std::atoi(argv[i + 1]));
            const unsigned y = unsigned(std::atoi(argv[i + 2]));
            i += 2;
            zwlr_virtual_pointer_v1_motion_absolute(pointer, now(), x, y, width, height);
        } else if (action == "down" || action == "up") {
            zwlr_virtual_pointer_v1_button(pointer, now(), leftButton,
                action == "down" ? WL_POINTER_BUTTON_STATE_PRESSED
                                 : WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (action == "button" && i + 2 < argc) {
            const std::uint32_t button = std::uint32_t(std::atoi(argv[i + 1]));
            const bool down = std::string_view(argv[i + 2]) == "down";
            i += 2;
            zwlr_virtual_pointer_v1_button(pointer, now(), button,
                down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (action == "sleep" && i + 1 < argc) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[++i])));
        } else {
            return fail("unknown action");
        }
        zwlr_virtual_pointer_v1_frame(pointer);
        wl_display_roundtrip(display);
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwlr_virtual_pointer_manager_v1_destroy(manager);
    wl_registry_destroy(registry);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
