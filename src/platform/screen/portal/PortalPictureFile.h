#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

namespace platform {

// The picture file that the desktop portal names in its answer to one screenshot request. The
// name comes from another process, so it is trusted no further than the file itself shows: only
// a regular file that the program's user owns is loaded, opened without following a link and
// without blocking (a FIFO or a device would hang the read), and no larger than a picture can
// be. The portal's backends keep their screenshots, among the user's own pictures on GNOME and
// Plasma, so the file is removed once loaded, but only where it is exactly the file that was
// loaded and it came into being after the request was made: never a file that was there before,
// nor whatever has taken its name meanwhile.
class PortalPictureFile
{
public:
    // The largest file loaded: a PNG of a desktop of some 16K x 16K pixels.
    static constexpr std::int64_t mostBytes = std::int64_t(1) << 30;

    // `requestedAtNs` is when the request was made, in nanoseconds of the real-time clock
    // (requestTime()).
    PortalPictureFile(QString path, std::int64_t requestedAtNs);

    // The picture, or a null image with the reason in failure().
    QImage load();
    // Removes the file where it may be removed (see above); true when it was.
    bool removeIfMadeForTheRequest();

    QString failure() const { return m_failure; }

    static std::int64_t requestTime();

private:
    QString m_path;
    std::int64_t m_requestedAtNs;
    QString m_failure;
    bool m_loaded = false;
    bool m_madeAfterRequest = false;
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
};

} // namespace platform
