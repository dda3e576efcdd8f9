#include "platform/windowsystem/DisplayProbe.h"

#ifdef KESTROVA_HAVE_XCB
#include "platform/windowsystem/XcbConnection.h"

#include <future>
#include <memory>
#include <thread>
#endif

namespace platform {

bool x11DisplayAnswers(std::chrono::milliseconds bound)
{
#ifdef KESTROVA_HAVE_XCB
    // The connection is tried on a thread of its own, because xcb_connect cannot be given a
    // time limit. When the server does not answer, the thread is left waiting: the caller ends
    // the program then, and the thread with it.
    auto answered = std::make_shared<std::promise<bool>>();
    std::future<bool> result = answered->get_future();
    std::thread([answered] {
        const XcbConnection connection;
        answered->set_value(connection.isValid());
    }).detach();
    if (result.wait_for(bound) != std::future_status::ready)
        return false;
    return result.get();
#else
    (void)bound;
    return true;
#endif
}

} // namespace platform
