#pragma once

namespace platform {

// The freedesktop clipboard hand-over: before a program that owns the clipboard ends, it asks
// the clipboard manager, where one runs, to take a copy of every format on offer (the
// SAVE_TARGETS request). The manager fetches them from this program while the request waits,
// so the program's events must keep running meanwhile.
class ClipboardHandOver
{
public:
    // True once a manager has confirmed that it keeps the contents; false where none runs, it
    // refused, it did not answer within `timeoutMs`, or it showed no sign of work for a while.
    static bool toManager(int timeoutMs);
};

} // namespace platform
