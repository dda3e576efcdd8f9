// kestrova_refusing_proxy SOCKET SWITCH: a Wayland compositor that refuses screen copy, made of
// the session's real compositor and this proxy in front of it. Clients connect to SOCKET (a name
// in $XDG_RUNTIME_DIR, or a full path); each gets a connection of its own to the compositor
// that $WAYLAND_DISPLAY names, and everything passes through unchanged, file descriptors
// included, with one exception: while the file SWITCH exists, every screen-copy frame that a
// client asks for (zwlr_screencopy_manager_v1.capture_output and capture_output_region) is
// answered with the frame's `failed` event, as a compositor does that will not let the screen
// be read; where SWITCH says "silent", the frame gets no answer at all, as from a compositor
// that has stopped answering. The compositor itself still makes the frame, so that object ids
// stay as both sides count them; its own events for that frame are held back.
//
// Where SWITCH says "buffer WIDTH HEIGHT STRIDE", the frame's `buffer` event is passed on with
// those sizes instead of the compositor's, as from a broken or hostile compositor, and the
// frame's other answers are held back: a client that makes a buffer of those sizes and asks for
// the copy is answered `ready` by the proxy itself (the compositor never sees that copy). A
// client that asks for shared memory (wl_shm.create_pool) while such a frame is open has obeyed
// the sizes: the proxy then writes "obeyed" into the file SWITCH.obeyed.
//
// sway 1.7 has no setting that refuses screen copy, and wlroots' headless outputs cannot be
// switched off (which would make it answer `failed`), so the tests of a refused screen copy put
// this proxy between the program and the session.

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The wire protocol's fixed ids and opcodes that the proxy needs.
constexpr std::uint32_t displayId = 1;
constexpr std::uint16_t getRegistryRequest = 1;
constexpr std::uint16_t deleteIdEvent = 1;
constexpr std::uint16_t bindRequest = 0;
constexpr std::uint16_t captureOutputRequest = 0;
constexpr std::uint16_t captureOutputRegionRequest = 1;
constexpr std::uint16_t frameFailedEvent = 3;
constexpr std::uint16_t frameBufferEvent = 0;
constexpr std::uint16_t frameFlagsEvent = 1;
constexpr std::uint16_t frameReadyEvent = 2;
constexpr std::uint16_t frameBufferDoneEvent = 6;
constexpr std::uint16_t frameCopyRequest = 0;
constexpr std::uint16_t frameCopyWithDamageRequest = 2;
constexpr std::uint16_t createPoolRequest = 0;
constexpr std::string_view managerInterface = "zwlr_screencopy_manager_v1";
constexpr std::string_view shmInterface = "wl_shm";
constexpr std::size_t headerBytes = 8;
// As many descriptors as the kernel passes in one message.
constexpr std::size_t mostDescriptors = 253;

std::string switchFile;

// How the frames asked for now are answered.
enum class Refusal { None, Failed, Silent, Buffer };

// The sizes that a frame's `buffer` event is given under Refusal::Buffer.
struct BufferSizes
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t stride = 0;
};

Refusal refusalNow(BufferSizes &sizes)
{
    std::ifstream file(switchFile);
    if (!file)
        return Refusal::None;
    std::string word;
    file >> word;
    if (word == "buffer" && file >> sizes.width >> sizes.height >> sizes.stride)
        return Refusal::Buffer;
    return word == "silent" ? Refusal::Silent : Refusal::Failed;
}

void noteObeyed() { std::ofstream(switchFile + ".obeyed") << "obeyed\n"; }

int fail(const std::string &message)
{
    std::fprintf(stderr, "kestrova_refusing_proxy: %s\n", message.c_str());
    return 1;
}

std::uint32_t wordAt(const std::vector<unsigned char> &bytes, std::size_t at)
{
    std::uint32_t word = 0;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    return word;
}

void appendWord(std::vector<unsigned char> &bytes, std::uint32_t word)
{
    const auto *from = reinterpret_cast<const unsigned char *>(&word);
    bytes.insert(bytes.end(), from, from + sizeof word);
}

// Bytes and descriptors on their way to one side. Descriptors go with the first bytes sent
// after them, which is never later than the message they belong to.
struct Outgoing
{
    std::vector<unsigned char> bytes;
    std::deque<int> descriptors;

    bool empty() const { return bytes.empty() && descriptors.empty(); }

    // Sends what the socket takes now; false when the other side has gone.
    bool send(int socket)
    {
        while (!bytes.empty()) {
            msghdr message {};
            iovec part { bytes.data(), bytes.size() };
            message.msg_iov = &part;
            message.msg_iovlen = 1;
            std::vector<char> control;
            const std::size_t count = std::min(descriptors.size(), mostDescriptors);
            if (count > 0) {
                control.resize(CMSG_SPACE(count * sizeof(int)));
                message.msg_control = control.data();
                message.msg_controllen = control.size();
                cmsghdr *header = CMSG_FIRSTHDR(&message);
                header->cmsg_level = SOL_SOCKET;
                header->cmsg_type = SCM_RIGHTS;
                header->cmsg_len = CMSG_LEN(count * sizeof(int));
                for (std::size_t index = 0; index < count; ++index)
                    std::memcpy(
                        CMSG_DATA(header) + index * sizeof(int), &descriptors[index], sizeof(int));
            }
            const ssize_t sent = sendmsg(socket, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0)
                return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
            for (std::size_t index = 0; index < count; ++index) {
                close(descriptors.front());
                descriptors.pop_front();
            }
            bytes.erase(bytes.begin(), bytes.begin() + sent);
        }
        return true;
    }

    ~Outgoing()
    {
        for (const int descriptor : descriptors)
            close(descriptor);
    }
};

// Reads what has arrived on `socket`: bytes to `bytes`, descriptors to `descriptors`. False
// when the other side has gone.
bool receive(int socket, std::vector<unsigned char> &bytes, std::deque<int> &descriptors)
{
    unsigned char buffer[65536];
    std::vector<char> control(CMSG_SPACE(mostDescriptors * sizeof(int)));
    msghdr message {};
    iovec part { buffer, sizeof buffer };
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control.data();
    message.msg_controllen = control.size();
    const ssize_t count = recvmsg(socket, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    if (count < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    for (cmsghdr *header = CMSG_FIRSTHDR(&message); header;
         header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS)
            continue;
        const std::size_t fds = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t index = 0; index < fds; ++index) {
            int descriptor = -1;
            std::memcpy(&descriptor, CMSG_DATA(header) + index * sizeof(int), sizeof(int));
            descriptors.push_back(descriptor);
        }
    }
    if (count == 0)
        return false;
    bytes.insert(bytes.end(), buffer, buffer + count);
    return true;
}

// One client and its own connection to the compositor, with the objects the proxy watches.
struct Link
{
    int client = -1;
    int compositor = -1;
    std::vector<unsigned char> fromClient;
    std::vector<unsigned char> fromCompositor;
    std::deque<int> clientDescriptors;
    std::deque<int> compositorDescriptors;
    Outgoing toClient;
    Outgoing toCompositor;
    std::set<std::uint32_t> registries;
    std::set<std::uint32_t> managers;
    std::set<std::uint32_t> shms;
    // Refused frames, and those of them that get no `failed` or have had it.
    std::set<std::uint32_t> refused;
    std::set<std::uint32_t> answered;
    // The frames whose `buffer` event gets other sizes.
    std::map<std::uint32_t, BufferSizes> rewritten;

    ~Link()
    {
        for (const int descriptor : clientDescriptors)
            close(descriptor);
        for (const int descriptor : compositorDescriptors)
            close(descriptor);
        if (client >= 0)
            close(client);
        if (compositor >= 0)
            close(compositor);
    }

    // Answers a copy of a frame with rewritten sizes: at once, without a word to the compositor,
    // which would find the buffer wrong.
    void answerCopy(std::uint32_t frame)
    {
        appendWord(toClient.bytes, frame);
        appendWord(toClient.bytes, (std::uint32_t(headerBytes + 4) << 16) | frameFlagsEvent);
        appendWord(toClient.bytes, 0);
        appendWord(toClient.bytes, frame);
        appendWord(toClient.bytes, (std::uint32_t(headerBytes + 12) << 16) | frameReadyEvent);
        for (int word = 0; word < 3; ++word)
            appendWord(toClient.bytes, 0);
    }

    // Notes the objects the proxy watches and the frames it refuses; false for a request that
    // is not passed on. A refused frame is still made by the compositor.
    bool noteRequest(const std::vector<unsigned char> &message)
    {
        const std::uint32_t object = wordAt(message, 0);
        const std::uint16_t opcode = wordAt(message, 4) & 0xffffu;
        if (object == displayId && opcode == getRegistryRequest && message.size() >= 12) {
            registries.insert(wordAt(message, 8));
        } else if (registries.count(object) && opcode == bindRequest && message.size() >= 16) {
            // name, then the interface as a string (its length with the final zero, padded to
            // whole words), the version and the new id.
            const std::uint32_t length = wordAt(message, 12);
            const std::size_t padded = (std::size_t(length) + 3) & ~std::size_t(3);
            if (length == 0 || 16 + padded + 8 > message.size())
                return true;
            const std::string_view interface(
                reinterpret_cast<const char *>(message.data()) + 16, length - 1);
            if (interface == managerInterface)
                managers.insert(wordAt(message, 16 + padded + 4));
            if (interface == shmInterface)
                shms.insert(wordAt(message, 16 + padded + 4));
        } else if (managers.count(object)
            && (opcode == captureOutputRequest || opcode == captureOutputRegionRequest)
            && message.size() >= 12) {
            BufferSizes sizes;
            const Refusal refusal = refusalNow(sizes);
            const std::uint32_t frame = wordAt(message, 8);
            if (refusal == Refusal::Buffer)
                rewritten[frame] = sizes;
            else if (refusal != Refusal::None)
                refused.insert(frame);
            if (refusal == Refusal::Silent)
                answered.insert(frame);
        } else if (rewritten.count(object)
            && (opcode == frameCopyRequest || opcode == frameCopyWithDamageRequest)) {
            answerCopy(object);
            return false;
        } else if (shms.count(object) && opcode == createPoolRequest && !rewritten.empty()) {
            noteObeyed();
        }
        return true;
    }

    // Passes the event on, except those of a refused frame: the first becomes its `failed`
    // (where it gets one at all), the others are dropped.
    void passEvent(const std::vector<unsigned char> &message)
    {
        const std::uint32_t object = wordAt(message, 0);
        const std::uint16_t opcode = wordAt(message, 4) & 0xffffu;
        if (refused.count(object)) {
            if (answered.insert(object).second) {
                appendWord(toClient.bytes, object);
                appendWord(toClient.bytes, (std::uint32_t(headerBytes) << 16) | frameFailedEvent);
            }
            return;
        }
        if (const auto sizes = rewritten.find(object); sizes != rewritten.end()) {
            if (opcode == frameBufferEvent && message.size() >= 24) {
                std::vector<unsigned char> changed = message;
                for (const auto &[at, word] :
                    { std::pair { 12, sizes->second.width }, std::pair { 16, sizes->second.height },
                        std::pair { 20, sizes->second.stride } })
                    std::memcpy(changed.data() + at, &word, sizeof word);
                toClient.bytes.insert(toClient.bytes.end(), changed.begin(), changed.end());
            } else if (opcode == frameBufferDoneEvent) {
                toClient.bytes.insert(toClient.bytes.end(), message.begin(), message.end());
            }
            return;
        }
        if (object == displayId && opcode == deleteIdEvent && message.size() >= 12) {
            // The id is free again and may name anything next.
            const std::uint32_t gone = wordAt(message, 8);
            registries.erase(gone);
            managers.erase(gone);
            refused.erase(gone);
            answered.erase(gone);
            rewritten.erase(gone);
            shms.erase(gone);
        }
        toClient.bytes.insert(toClient.bytes.end(), message.begin(), message.end());
    }

    // Takes the whole messages out of `arrived`, in order, to `handle`.
    template <typename Handle> static bool split(std::vector<unsigned char> &arrived, Handle handle)
    {
        std::size_t at = 0;
        while (arrived.size() - at >= headerBytes) {
            const std::size_t size = wordAt(arrived, at + 4) >> 16;
            if (size < headerBytes)
                return false;
            if (arrived.size() - at < size)
                break;
            handle(std::vector<unsigned char>(arrived.begin() + at, arrived.begin() + at + size));
            at += size;
        }
        arrived.erase(arrived.begin(), arrived.begin() + at);
        return true;
    }

    bool fromClientArrived()
    {
        if (!receive(client, fromClient, clientDescriptors))
            return false;
        toCompositor.descriptors.insert(
            toCompositor.descriptors.end(), clientDescriptors.begin(), clientDescriptors.end());
        clientDescriptors.clear();
        return split(fromClient,
                   [this](const std::vector<unsigned char> &message) {
                       if (noteRequest(message))
                           toCompositor.bytes.insert(
                               toCompositor.bytes.end(), message.begin(), message.end());
                   })
            && toCompositor.send(compositor) && toClient.send(client);
    }

    bool fromCompositorArrived()
    {
        if (!receive(compositor, fromCompositor, compositorDescriptors))
            return false;
        toClient.descriptors.insert(
            toClient.descriptors.end(), compositorDescriptors.begin(), compositorDescriptors.end());
        compositorDescriptors.clear();
        return split(fromCompositor, [this](const std::vector<unsigned char> &message) {
            passEvent(message);
        }) && toClient.send(client);
    }
};

sockaddr_un addressOf(const std::string &name)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::string path = name;
    if (name.empty() || name.front() != '/') {
        const char *runtime = std::getenv("XDG_RUNTIME_DIR");
        path = std::string(runtime ? runtime : "") + "/" + name;
    }
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

int connectToCompositor()
{
    const char *name = std::getenv("WAYLAND_DISPLAY");
    const sockaddr_un address = addressOf(name ? name : "wayland-0");
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return -1;
    if (connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        close(socket);
        return -1;
    }
    return socket;
}

volatile std::sig_atomic_t stopping = 0;

void stop(int) { stopping = 1; }

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        return fail("usage: kestrova_refusing_proxy SOCKET SWITCH");
    switchFile = argv[2];
    const sockaddr_un address = addressOf(argv[1]);
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    unlink(address.sun_path);
    if (listener < 0 || bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address)
        || listen(listener, 16) != 0)
        return fail(std::string("cannot listen on ") + address.sun_path);
    std::signal(SIGTERM, stop);
    std::signal(SIGINT, stop);

    std::list<Link> links;
    while (!stopping) {
        std::vector<pollfd> waits { { listener, POLLIN, 0 } };
        for (const Link &link : links) {
            waits.push_back(
                { link.client, short(POLLIN | (link.toClient.empty() ? 0 : POLLOUT)), 0 });
            waits.push_back(
                { link.compositor, short(POLLIN | (link.toCompositor.empty() ? 0 : POLLOUT)), 0 });
        }
        if (poll(waits.data(), waits.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return fail("poll failed");
        }
        if (waits[0].revents & POLLIN) {
            const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            const int compositor = client >= 0 ? connectToCompositor() : -1;
            if (compositor >= 0) {
                Link &link = links.emplace_back();
                link.client = client;
                link.compositor = compositor;
            } else if (client >= 0) {
                close(client);
            }
        }
        std::size_t index = 1;
        for (auto link = links.begin(); link != links.end() && index < waits.size();) {
            const short fromClient = waits[index].revents;
            const short fromCompositor = waits[index + 1].revents;
            index += 2;
            bool alive = true;
            if (fromClient & (POLLIN | POLLHUP | POLLERR))
                alive = link->fromClientArrived();
            if (alive && (fromCompositor & (POLLIN | POLLHUP | POLLERR)))
                alive = link->fromCompositorArrived();
            if (alive && (fromClient & POLLOUT))
                alive = link->toClient.send(link->client);
            if (alive && (fromCompositor & POLLOUT))
                alive = link->toCompositor.send(link->compositor);
            link = alive ? std::next(link) : links.erase(link);
        }
    }
    links.clear();
    close(listener);
    unlink(address.sun_path);
    return 0;
}
