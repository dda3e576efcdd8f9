#pragma once

#include <chrono>

namespace platform {

// Whether the X server named by $DISPLAY completes a connection within `bound`. A server that
// is gone refuses at once, but one that is stopped, or a socket nobody serves any more, accepts
// the connection and then never answers: the toolkit would wait for it for ever. Without X11
// support in the build the answer is always true, and the toolkit decides alone.
bool x11DisplayAnswers(std::chrono::milliseconds bound);

} // namespace platform
