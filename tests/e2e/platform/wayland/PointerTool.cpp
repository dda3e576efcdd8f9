// kestrova_wl_pointer WIDTHxHEIGHT ACTION...: moves and presses a pointer on a wlroots
// compositor through its virtual-pointer protocol, for end-to-end tests on a headless
// compositor, which has no pointer of its own. WIDTHxHEIGHT is the whole output layout; each
// ACTION is "move X Y" (layout pixels), "down", "up" or "button N down|up" (N as in
// linux/input-event-codes.h, 272 the left button), "sleep MS".
//
// kestrova_wl_pointer serve SOCKET keeps one virtual pointer for as long as the compositor
// runs and carries out the actions sent to SOCKET. Where KESTROVA_POINTER_SOCKET names such a
// socket, the first form hands its actions to that pointer instead of making one of its own.
//
// A pointer made for each set of actions takes the seat's pointer away when it goes and gives
// it back with the next one. Every client then drops its wl_pointer and asks for a new one,
// and the events that the compositor sends before a client's request has arrived reach no one:
// under load, a busy client (Xwayland above all) misses a whole click that way. A pointer that
// stays, as a user's mouse does, leaves the seat's pointer in place.

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t leftButton = 272;
// An action list sent to the serving pointer is a few dozen words; more is not one of ours.
constexpr std::size_t longestRequest = 64 * 1024;
constexpr std::string_view okAnswer = "ok";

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

int fail(const std::string &message)
{
    std::fprintf(stderr, "kestrova_wl_pointer: %s\n", message.c_str());
    return 1;
}

struct Pointer
{
    wl_display *display = nullptr;
    wl_registry *registry = nullptr;
    zwlr_virtual_pointer_v1 *device = nullptr;
};

// Connects to the compositor and makes the pointer; empty where either cannot be done.
std::string open(Pointer &pointer)
{
    pointer.display = wl_display_connect(nullptr);
    if (!pointer.display)
        return "cannot connect to the Wayland display";
    pointer.registry = wl_display_get_registry(pointer.display);
    wl_registry_add_listener(pointer.registry, &registryListener, nullptr);
    wl_display_roundtrip(pointer.display);
    if (!manager)
        return "the compositor offers no virtual pointer";
    pointer.device = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, nullptr);
    // The seat has its pointer once the compositor has taken the request.
    wl_display_roundtrip(pointer.display);
    return {};
}

void closePointer(Pointer &pointer)
{
    zwlr_virtual_pointer_v1_destroy(pointer.device);
    zwlr_virtual_pointer_manager_v1_destroy(manager);
    wl_registry_destroy(pointer.registry);
    wl_display_roundtrip(pointer.display);
    wl_display_disconnect(pointer.display);
}

// Carries out WIDTHxHEIGHT ACTION... on the pointer; empty when all went well, otherwise why
// not.
std::string perform(const Pointer &pointer, const std::vector<std::string> &arguments)
{
    unsigned width = 0;
    unsigned height = 0;
    if (arguments.size() < 2 || std::sscanf(arguments[0].c_str(), "%ux%u", &width, &height) != 2
        || width == 0 || height == 0)
        return "usage: kestrova_wl_pointer WIDTHxHEIGHT move X Y | down | up | ...";
    const auto number = [&](std::size_t i) { return std::atoi(arguments[i].c_str()); };
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view action(arguments[i]);
        if (action == "move" && i + 2 < arguments.size()) {
            const unsigned x = unsigned(number(i + 1));
            const unsigned y = unsigned(number(i + 2));
            i += 2;
            zwlr_virtual_pointer_v1_motion_absolute(pointer.device, now(), x, y, width, height);
        } else if (action == "down" || action == "up") {
            zwlr_virtual_pointer_v1_button(pointer.device, now(), leftButton,
                action == "down" ? WL_POINTER_BUTTON_STATE_PRESSED
                                 : WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (action == "button" && i + 2 < arguments.size()) {
            const std::uint32_t button = std::uint32_t(number(i + 1));
            const bool down = arguments[i + 2] == "down";
            i += 2;
            zwlr_virtual_pointer_v1_button(pointer.device, now(), button,
                down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (action == "sleep" && i + 1 < arguments.size()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(number(++i)));
        } else {
            return "unknown action " + arguments[i];
        }
        zwlr_virtual_pointer_v1_frame(pointer.device);
        if (wl_display_roundtrip(pointer.display) < 0)
            return "the compositor has gone";
    }
    return {};
}

sockaddr_un socketAddress(const char *path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    return address;
}

bool writeAll(int fd, const std::string &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        done += std::size_t(written);
    }
    return true;
}

std::string readAll(int fd)
{
    std::string bytes;
    char buffer[4096];
    while (bytes.size() < longestRequest) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        bytes.append(buffer, std::size_t(got));
    }
    return bytes;
}

// One request: the arguments, each ended by a zero byte, then the end of the stream. The
// answer is "ok" when the actions were carried out, otherwise why not.
void answer(const Pointer &pointer, int client)
{
    std::vector<std::string> arguments;
    const std::string request = readAll(client);
    std::size_t start = 0;
    for (std::size_t end; (end = request.find('\0', start)) != std::string::npos; start = end + 1)
        arguments.emplace_back(request, start, end - start);
    const std::string failure = perform(pointer, arguments);
    writeAll(client, failure.empty() ? std::string(okAnswer) : failure);
    ::close(client);
}

int serve(const char *path)
{
    Pointer pointer;
    if (const std::string failure = open(pointer); !failure.empty())
        return fail(failure);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = socketAddress(path);
    ::unlink(path);
    if (listener < 0
        || ::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::listen(listener, 8) != 0)
        return fail(std::string("cannot listen on ") + path);
    // Serves until the compositor goes; what it sends in between is read so that it never
    // piles up.
    for (;;) {
        wl_display_flush(pointer.display);
        pollfd watched[2]
            = { { wl_display_get_fd(pointer.display), POLLIN, 0 }, { listener, POLLIN, 0 } };
        if (::poll(watched, 2, -1) < 0)
            continue;
        if (watched[0].revents & (POLLERR | POLLHUP))
            break;
        if ((watched[0].revents & POLLIN) && wl_display_dispatch(pointer.display) < 0)
            break;
        if (watched[1].revents & POLLIN) {
            const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0)
                answer(pointer, client);
        }
    }
    ::close(listener);
    ::unlink(path);
    return 0;
}

int forward(const char *path, int argc, char *argv[])
{
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = socketAddress(path);
    if (server < 0
        || ::connect(server, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        return fail(std::string("cannot reach the pointer at ") + path);
    std::string request;
    for (int i = 1; i < argc; ++i)
        request.append(argv[i]).push_back('\0');
    if (!writeAll(server, request) || ::shutdown(server, SHUT_WR) != 0)
        return fail("cannot send the actions");
    const std::string reply = readAll(server);
    ::close(server);
    if (reply.empty())
        return fail("the pointer gave no answer");
    return reply == okAnswer ? 0 : fail(reply);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && std::string_view(argv[1]) == "serve")
        return serve(argv[2]);
    if (const char *path = std::getenv("KESTROVA_POINTER_SOCKET"); path && *path)
        return forward(path, argc, argv);
    Pointer pointer;
    if (const std::string failure = open(pointer); !failure.empty())
        return fail(failure);
    const std::string failure = perform(pointer, std::vector<std::string>(argv + 1, argv + argc));
    closePointer(pointer);
    return failure.empty() ? 0 : fail(failure);
}
