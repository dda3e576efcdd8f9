/*
 * Pure size arithmetic in twips; frmSnap::Form_Resize applies the results.
 */
#include "main_window/SizeRule.h"

#include <algorithm>

namespace main_window {

SizeRule::Size SizeRule::windowSize(forms::WindowState state, bool hasPicture, Size current)
{
    if (state == forms::WindowState::Minimized)
        return current;
    if (!hasPicture)
        return { compactWidth, compactHeight };
    // Each axis is raised on its own: 2000 x 3000 becomes 2415 x 3000.
    return { std::max(current.width, minimumWidth), std::max(current.height, minimumHeight) };
}

SizeRule::Size SizeRule::frameSize(Size client, double frameTop)
{
    return { client.width - frameRightMargin, client.height - frameTop - frameBottomMargin };
}

} // namespace main_window
