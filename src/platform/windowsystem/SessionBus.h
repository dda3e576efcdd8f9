#pragma once

namespace platform {

// Where the environment names no D-Bus session bus (a bare X session started without one),
// the toolkit's first look for desktop services (accessibility, portals) would make libdbus
// start a bus of its own: a daemon that outlives the program and a file below the user's home
// folder (~/.dbus/session-bus), though the program keeps nothing. This tells libdbus that there
// is no bus instead; where a session bus exists nothing changes.
class SessionBus
{
public:
    // Call before the toolkit first talks to D-Bus, best before the application object is made.
    static void startNoneOfOurOwn();
};

} // namespace platform
