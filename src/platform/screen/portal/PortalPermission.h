#pragma once

#include <optional>

namespace platform {

// What xdg-desktop-portal keeps of the user's answer about screenshots, in its permission store
// on the session bus: the program's answer is kept under the program's id, which is empty for a
// program that is not sandboxed. While none is kept the portal asks the user in a dialog of the
// desktop's before it takes a screenshot.
class PortalPermission
{
public:
    // Whether an answer of the user's is kept for the program; none where the store cannot be
    // asked, which tells nothing.
    static std::optional<bool> answerKept();
};

} // namespace platform
