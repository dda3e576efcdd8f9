#pragma once

#include "platform/windowsystem/PlatformError.h"

#include <QImage>

namespace platform {

// Keeps a copied picture on the X11 clipboard after the program has ended, where no clipboard
// manager took it, as command-line clipboard tools do: a background process of its own (this
// same program, started with a hidden option and handed the picture through a pipe) owns the
// clipboard on its own X connection and answers every paste. It shows no window and no tray
// icon, holds no terminal (its own session, its output to /dev/null), and ends by itself as
// soon as another program takes the clipboard or the X session ends.
class ClipboardServer
{
public:
    // The internal option that makes the program the background server; the man page names
    // it.
    static constexpr const char *option = "--serve-copied-picture";

    // Whether the program was started as the server: the option alone, with a pipe on standard
    // input, as start() gives it.
    static bool isRequested(int argc, char **argv);
    // The server's whole life: reads the picture from standard input, takes the clipboard,
    // tells its starter so on standard output, and serves until it loses the clipboard.
    // Returns the exit code.
    static int run(int argc, char **argv);

    // Starts the server for `picture` and waits until it owns the clipboard, at most
    // `timeoutMs`.
    static PlatformError start(const QImage &picture, int timeoutMs);
};

} // namespace platform
