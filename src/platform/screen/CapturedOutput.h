#pragma once

#include <QRect>

namespace platform {

// One output as the screen source read it: where it lies in the compositor's logical layout,
// and which device pixels of the desktop picture it filled. The two differ in size on an output
// whose scale is not 1.
struct CapturedOutput
{
    QRect logical;
    QRect pixels;
};

} // namespace platform
