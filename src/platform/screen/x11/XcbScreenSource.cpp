#include "platform/screen/x11/XcbScreenSource.h"

#include "platform/windowsystem/XcbConnection.h"

#include <xcb/shm.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

    // A shared segment is kept between reads; larger areas are read in bands of at most this
    // size, so that a big desktop does not pin a big segment for the whole run. The segment is
    // part of the program's resident memory from the first grab on; 4 MB is an eighth of a 4K
    // screen, and bands of it read a whole screen as fast as bands of four times the size.
    constexpr std::size_t segmentBytesLimit = std::size_t(4) << 20;
    // The fixed part of a GetImage reply, which counts against the same limit as its data.
    constexpr std::size_t replyHeaderBytes = 32;

    template <typename Reply> struct FreeReply
    {
        void operator()(Reply *reply) const { std::free(reply); }
    };
    template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, FreeReply<Reply>>;

    ZPixmapFormat::ByteOrder byteOrder(const xcb_setup_t *setup)
    {
        return setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST
            ? ZPixmapFormat::ByteOrder::MostSignificantFirst
            : ZPixmapFormat::ByteOrder::LeastSignificantFirst;
    }

    const xcb_visualtype_t *findVisual(const xcb_screen_t *screen, xcb_visualid_t id)
    {
        for (xcb_depth_iterator_t depths = xcb_screen_allowed_depths_iterator(screen);
             depths.rem > 0; xcb_depth_next(&depths)) {
            for (xcb_visualtype_iterator_t visuals = xcb_depth_visuals_iterator(depths.data);
                 visuals.rem > 0; xcb_visualtype_next(&visuals)) {
                if (visuals.data->visual_id == id)
                    return visuals.data;
            }
        }
        return nullptr;
    }

    // True when no pixel of `area` has any colour: what Xwayland's root window holds.
    bool onlyZeros(const QImage &image, const QRect &area)
    {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y)) + area.x();
            for (int x = 0; x < area.width(); ++x) {
                if ((line[x] & RGB_MASK) != 0)
                    return false;
            }
        }
        return true;
    }

} // namespace

std::size_t XcbScreenSource::RowLayout::stride(int width) const
{
    const std::size_t bits = std::size_t(width) * std::size_t(bitsPerPixel);
    const std::size_t pad = std::size_t(scanlinePad);
    return (bits + pad - 1) / pad * pad / 8;
}

XcbScreenSource::XcbScreenSource()
    : XcbScreenSource(Options {})
{
}

XcbScreenSource::XcbScreenSource(Options options)
    : m_connection(std::make_unique<XcbConnection>())
    , m_options(options)
{
    if (!m_connection->isValid())
        return;
    m_xwayland = m_connection->isXwayland();
    if (!m_options.sharedMemory)
        return;
    xcb_connection_t *connection = m_connection->get();
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_shm_id);
    if (!extension || !extension->present)
        return;
    ReplyPointer<xcb_shm_query_version_reply_t> version(
        xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr));
    m_sharedMemory = version != nullptr;
}

XcbScreenSource::~XcbScreenSource() { detachSegment(); }

bool XcbScreenSource::isValid() const { return m_connection->isValid(); }

QRect XcbScreenSource::geometry()
{
    if (!isValid()) {
        m_failure = QStringLiteral("无法连接 X 服务器。");
        return {};
    }
    // Asked every time: the root window grows and shrinks when screens are added or resized.
    xcb_connection_t *connection = m_connection->get();
    ReplyPointer<xcb_get_geometry_reply_t> reply(xcb_get_geometry_reply(
        connection, xcb_get_geometry(connection, m_connection->root()), nullptr));
    if (!reply)
        return {};
    return QRect(0, 0, reply->width, reply->height);
}

bool XcbScreenSource::read(const QRect &area, QImage &target, QPoint at)
{
    m_failure.clear();
    if (!isValid()) {
        m_failure = QStringLiteral("无法连接 X 服务器。");
        return false;
    }
    if (!readArea(area, target, at)) {
        if (m_failure.isEmpty())
            m_failure = QStringLiteral("X 服务器没有交出屏幕的像素。");
        return false;
    }
    // Xwayland answers every read of its root window, with black: the desktop is drawn by the
    // Wayland compositor, and an all-black answer from it is no picture of it.
    if (m_xwayland && onlyZeros(target, QRect(at, area.size()))) {
        m_failure
            = QStringLiteral("这是 Wayland 会话中的 Xwayland 服务器，它的根窗口不含桌面的像素。");
        return false;
    }
    return true;
}

bool XcbScreenSource::readArea(const QRect &area, QImage &target, QPoint at)
{
    if (!isValid() || area.isEmpty() || target.depth() != 32
        || !target.rect().contains(QRect(at, area.size())))
        return false;
    if (m_sharedMemory) {
        if (readShared(area, target, at))
            return true;
        // A server that offers MIT-SHM may still be unable to use our segment (a remote
        // server, or one in another IPC namespace); from then on the core requests are used.
        if (!m_sharedMemory)
            return readCore(area, target, at);
        return false;
    }
    return readCore(area, target, at);
}

bool XcbScreenSource::readShared(const QRect &area, QImage &target, QPoint at)
{
    xcb_connection_t *connection = m_connection->get();
    const RowLayout layout = layoutFor(m_connection->screen()->root_depth);
    if (layout.bitsPerPixel == 0)
        return false;
    const std::size_t stride = layout.stride(area.width());
    const int bandRows = rowsPerBand(segmentBytesLimit, stride);
    if (!attachSegment(stride * std::size_t(std::min(bandRows, area.height()))))
        return false;

    for (int top = 0; top < area.height(); top += bandRows) {
        const int rows = std::min(bandRows, area.height() - top);
        const xcb_shm_get_image_cookie_t cookie
            = xcb_shm_get_image(connection, m_connection->root(), std::int16_t(area.x()),
                std::int16_t(area.y() + top), std::uint16_t(area.width()), std::uint16_t(rows), ~0u,
                XCB_IMAGE_FORMAT_Z_PIXMAP, m_segment, 0);
        xcb_generic_error_t *error = nullptr;
        ReplyPointer<xcb_shm_get_image_reply_t> reply(
            xcb_shm_get_image_reply(connection, cookie, &error));
        if (error) {
            // BadMatch means the area left the root window; anything else is the segment.
            const bool outside = error->error_code == XCB_MATCH;
            std::free(error);
            if (!outside)
                disableSharedMemory();
            return false;
        }
        if (!reply)
            return false;
        if (!convert(static_cast<const unsigned char *>(m_segmentAddress),
                std::min<std::size_t>(reply->size, m_segmentBytes), area.width(), rows,
                reply->depth, reply->visual, target, at + QPoint(0, top)))
            return false;
    }
    return true;
}

bool XcbScreenSource::readCore(const QRect &area, QImage &target, QPoint at)
{
    xcb_connection_t *connection = m_connection->get();
    const RowLayout layout = layoutFor(m_connection->screen()->root_depth);
    if (layout.bitsPerPixel == 0)
        return false;
    std::size_t bandBytes = m_options.bandBytes;
    if (bandBytes == 0) {
        // The limit is counted in four-byte units and includes the reply's own header.
        const std::size_t limit = std::size_t(xcb_get_maximum_request_length(connection)) * 4;
        bandBytes = limit > replyHeaderBytes ? limit - replyHeaderBytes : limit;
    }
    const int bandRows = rowsPerBand(bandBytes, layout.stride(area.width()));

    for (int top = 0; top < area.height(); top += bandRows) {
        const int rows = std::min(bandRows, area.height() - top);
        const xcb_get_image_cookie_t cookie = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP,
            m_connection->root(), std::int16_t(area.x()), std::int16_t(area.y() + top),
            std::uint16_t(area.width()), std::uint16_t(rows), ~0u);
        xcb_generic_error_t *error = nullptr;
        ReplyPointer<xcb_get_image_reply_t> reply(xcb_get_image_reply(connection, cookie, &error));
        std::free(error);
        if (!reply)
            return false;
        if (!convert(xcb_get_image_data(reply.get()),
                std::size_t(std::max(0, xcb_get_image_data_length(reply.get()))), area.width(),
                rows, reply->depth, reply->visual, target, at + QPoint(0, top)))
            return false;
    }
    return true;
}

bool XcbScreenSource::convert(const unsigned char *data, std::size_t size, int width, int rows,
    std::uint8_t depth, std::uint32_t visual, QImage &target, QPoint at)
{
    const ZPixmapFormat &format = formatFor(depth, visual);
    const RowLayout layout = layoutFor(depth);
    if (!format.isValid() || layout.bitsPerPixel != format.bitsPerPixel())
        return false;
    const std::size_t stride = layout.stride(width);
    if (size < stride * std::size_t(rows))
        return false;
    for (int row = 0; row < rows; ++row) {
        QRgb *line = reinterpret_cast<QRgb *>(target.scanLine(at.y() + row)) + at.x();
        format.convertRow(data + stride * std::size_t(row), line, width);
    }
    return true;
}

XcbScreenSource::RowLayout XcbScreenSource::layoutFor(std::uint8_t depth) const
{
    const xcb_setup_t *setup = m_connection->setup();
    const xcb_format_t *formats = xcb_setup_pixmap_formats(setup);
    const int count = xcb_setup_pixmap_formats_length(setup);
    for (int i = 0; i < count; ++i) {
        if (formats[i].depth == depth && formats[i].scanline_pad % 8 == 0
            && formats[i].scanline_pad > 0)
            return { formats[i].bits_per_pixel, formats[i].scanline_pad };
    }
    return {};
}

const ZPixmapFormat &XcbScreenSource::formatFor(std::uint8_t depth, std::uint32_t visual)
{
    if (m_format.isValid() && depth == m_formatDepth && visual == m_formatVisual)
        return m_format;
    m_format = {};
    m_formatDepth = depth;
    m_formatVisual = visual;
    const xcb_visualtype_t *type = findVisual(m_connection->screen(), visual);
    const int bitsPerPixel = layoutFor(depth).bitsPerPixel;
    if (!type || bitsPerPixel == 0)
        return m_format;
    const ZPixmapFormat::ByteOrder order = byteOrder(m_connection->setup());
    if (type->_class == XCB_VISUAL_CLASS_TRUE_COLOR
        || type->_class == XCB_VISUAL_CLASS_DIRECT_COLOR) {
        m_format = ZPixmapFormat::fromMasks(
            bitsPerPixel, order, type->red_mask, type->green_mask, type->blue_mask);
        return m_format;
    }

    // Gray and colormapped visuals: the pixel values mean what the default colormap says.
    if (depth > 16)
        return m_format;
    xcb_connection_t *connection = m_connection->get();
    const std::uint32_t entries = std::min<std::uint32_t>(1u << depth, type->colormap_entries);
    std::vector<std::uint32_t> pixels(entries);
    for (std::uint32_t pixel = 0; pixel < entries; ++pixel)
        pixels[pixel] = pixel;
    ReplyPointer<xcb_query_colors_reply_t> colours(xcb_query_colors_reply(connection,
        xcb_query_colors(
            connection, m_connection->screen()->default_colormap, entries, pixels.data()),
        nullptr));
    if (!colours)
        return m_format;
    const xcb_rgb_t *values = xcb_query_colors_colors(colours.get());
    const int count = xcb_query_colors_colors_length(colours.get());
    QList<QRgb> table;
    table.reserve(count);
    for (int i = 0; i < count; ++i)
        table.append(qRgb(values[i].red >> 8, values[i].green >> 8, values[i].blue >> 8));
    m_format = ZPixmapFormat::fromColormap(bitsPerPixel, order, table);
    return m_format;
}

int XcbScreenSource::rowsPerBand(std::size_t bandBytes, std::size_t stride) const
{
    if (stride == 0)
        return 1;
    // Even a single row too long for the limit has to be asked for somehow.
    const std::size_t rows = std::max<std::size_t>(1, bandBytes / stride);
    return int(std::min<std::size_t>(rows, 0xffff));
}

bool XcbScreenSource::attachSegment(std::size_t bytes)
{
    if (m_segmentAddress && m_segmentBytes >= bytes)
        return true;
    detachSegment();
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) {
        disableSharedMemory();
        return false;
    }
    void *address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void *>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        disableSharedMemory();
        return false;
    }
    xcb_connection_t *connection = m_connection->get();
    const std::uint32_t segment = xcb_generate_id(connection);
    xcb_generic_error_t *error
        = xcb_request_check(connection, xcb_shm_attach_checked(connection, segment, id, 0));
    // Marked for removal at once: the segment lives only while we and the server hold it, so it
    // cannot outlive a crash of either.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        std::free(error);
        shmdt(address);
        disableSharedMemory();
        return false;
    }
    m_segment = segment;
    m_segmentAddress = address;
    m_segmentBytes = bytes;
    return true;
}

void XcbScreenSource::detachSegment()
{
    if (!m_segmentAddress)
        return;
    xcb_shm_detach(m_connection->get(), m_segment);
    xcb_flush(m_connection->get());
    shmdt(m_segmentAddress);
    m_segmentAddress = nullptr;
    m_segmentBytes = 0;
    m_segment = 0;
}

void XcbScreenSource::disableSharedMemory()
{
    detachSegment();
    m_sharedMemory = false;
}

} // namespace platform
