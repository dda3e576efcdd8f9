#include "UserRun.h"

#include "Clock.h"
#include "Figures.h"
#include "ProcessMemory.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>

extern char **environ;

namespace {

const std::string greetingTitle = "Kestrova --- For Win98/ME/NT/2000/XP";
const std::string windowTitle = "Kestrova";
const std::string dialogTitle = "请输入要保存的文件名";

constexpr double startBoundMs = 30000;
constexpr double stepBoundMs = 15000;
// How long a state is left alone before its memory is read.
constexpr int settleMs = 500;

constexpr std::uint32_t keyReturn = 0xff0d;
constexpr std::uint32_t keyControl = 0xffe3;
constexpr std::uint32_t keyRight = 0xff53;

// Places in the main window's client area, in pixels at 15 twips per pixel: the centres of the
// Start, Save and Exit buttons, and the first pixel of the picture in the viewport.
constexpr int startX = (120 + 615 / 2) / 15;
constexpr int saveX = (720 + 615 / 2) / 15;
constexpr int exitX = (1920 + 495 / 2) / 15;
constexpr int buttonY = (70 + 660 / 2) / 15;
constexpr int viewportX = 120 / 15 + 2 + 30 / 15;
constexpr int viewportY = 1140 / 15 + 2 + 30 / 15;
// The frame's place at the first Start: its design rectangle's top line.
constexpr int firstFrameX = 20;
constexpr int firstFrameY = 4;

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The size the file's header announces, once the header is there.
long long announcedSize(const std::string &fileName)
{
    std::ifstream file(fileName, std::ios::binary);
    unsigned char header[6] = {};
    if (!file.read(reinterpret_cast<char *>(header), sizeof header))
        return -1;
    return header[2] | header[3] << 8 | header[4] << 16 | static_cast<long long>(header[5]) << 24;
}

bool fileComplete(const std::string &fileName)
{
    struct stat info = {};
    if (stat(fileName.c_str(), &info) != 0 || info.st_size < 54)
        return false;
    return announcedSize(fileName) == info.st_size;
}

} // namespace

UserRun::UserRun(XSession &x, const std::vector<std::uint32_t> &desktop, Figures &figures)
    : m_x(x)
    , m_desktop(desktop)
    , m_figures(figures)
{
}

UserRun::~UserRun() { stop(); }

bool UserRun::fail(const std::string &message)
{
    m_error = message;
    return false;
}

std::uint32_t UserRun::desktopAt(int x, int y) const
{
    return m_desktop[std::size_t(y) * std::size_t(m_x.width()) + std::size_t(x)];
}

bool UserRun::overlayPainted(int x, int y)
{
    // The frame is drawn inverted over the frozen desktop; where it shows, the overlay's
    // picture has reached the screen.
    return m_x.pixel(x, y) == (~desktopAt(x, y) & 0xffffffu);
}

bool UserRun::pictureShown(int shift)
{
    // The viewport shows the picture from its top-left corner, which is the desktop's; before
    // that, the same places show the desktop beneath the window, or the overlay.
    for (int step : { 0, 3, 7 }) {
        if (m_x.pixel(m_mainX + viewportX + step, m_mainY + viewportY + step)
            != desktopAt(step + shift, step))
            return false;
    }
    return true;
}

void UserRun::settled(const std::string &state)
{
    pause(settleMs);
    const ProcessMemory memory = ProcessMemory::of(m_process);
    m_figures.addMemory(state + ": VmHWM (peak so far)", memory.peakBytes);
    m_figures.addMemory(state + ": VmRSS (settled)", memory.residentBytes);
}

void UserRun::addShares(const std::string &capture, double clicked, double painted)
{
    // Without a compositor the desktop shows the main window until the window manager unmaps
    // its frame, at the end of any minimise animation: up to then the time is the window
    // manager's, and from then on the program's own.
    const std::optional<double> clear = m_x.unmappedAt();
    if (!clear || *clear > painted)
        return;
    m_figures.addTime(
        "Start -> desktop clear (window manager) (" + capture + ")", *clear - clicked);
    m_figures.addTime(
        "desktop clear -> overlay painted (program) (" + capture + ")", painted - *clear);
    // The cold read of the whole screen varies a lot on a busy machine; divided run by run, the
    // two share the load of the moment.
    const double grab
        = m_figures.lastValue("reference: cold xcb_get_image of the root, 4 MB bands");
    if (grab > 0)
        m_figures.addRatio("program's part / this run's cold GetImage (" + capture + ")",
            (painted - *clear) / grab);
}

void UserRun::clickInMain(int x, int y, int count)
{
    m_x.moveTo(m_mainX + x, m_mainY + y);
    pause(150);
    m_x.drainEvents();
    for (int i = 0; i < count; ++i)
        m_x.click();
}

void UserRun::stop()
{
    if (m_process <= 0)
        return;
    for (int i = 0; i < 50; ++i) {
        if (waitpid(m_process, nullptr, WNOHANG) == m_process) {
            m_process = 0;
            return;
        }
        pause(100);
    }
    kill(m_process, SIGKILL);
    waitpid(m_process, nullptr, 0);
    m_process = 0;
}

bool UserRun::run(const std::string &binary, const std::string &fileName)
{
    m_x.drainEvents();
    char *arguments[] = { const_cast<char *>(binary.c_str()), nullptr };
    const double started = clock_ms::now();
    if (posix_spawn(&m_process, binary.c_str(), nullptr, nullptr, arguments, environ) != 0)
        return fail("cannot start " + binary);
    const auto greeting = m_x.waitForMap(
        [](const XSession::Mapped &w) { return w.title == greetingTitle; }, started + startBoundMs);
    if (!greeting)
        return fail("no greeting box");
    m_figures.addTime("process start -> greeting mapped", greeting->at - started);
    settled("greeting");
    const xcb_window_t box = m_x.clientWithTitle(greeting->window, greetingTitle);
    xcb_set_input_focus(m_x.connection(), XCB_INPUT_FOCUS_PARENT, box, XCB_CURRENT_TIME);
    m_x.sync();
    pause(100);

    const bool ok
        = greetingToMain() && firstCapture() && preview() && secondCapture() && save(fileName);
    if (ok) {
        clickInMain(exitX, buttonY);
        stop();
    } else {
        kill(m_process, SIGTERM);
        stop();
    }
    return ok;
}

bool UserRun::greetingToMain()
{
    const double pressed = clock_ms::now();
    m_x.tap(keyReturn);
    const auto main = m_x.waitForMap(
        [](const XSession::Mapped &w) { return w.title == windowTitle; }, pressed + stepBoundMs);
    if (!main)
        return fail("no main window after the greeting");
    m_figures.addTime("greeting's Return -> main window mapped", main->at - pressed);
    m_mainFrame = main->window;
    // Out of the middle of the screen, where the preview will stand over it.
    const xcb_window_t client = m_x.clientWithTitle(main->window, windowTitle);
    const std::string moving = "xdotool windowmove --sync " + std::to_string(client) + " 40 40";
    if (std::system(moving.c_str()) != 0)
        return fail("could not move the main window");
    const auto origin = m_x.origin(client);
    if (!origin)
        return fail("the main window has no place");
    m_mainX = origin->first;
    m_mainY = origin->second;
    settled("main window");
    return true;
}

bool UserRun::firstCapture()
{
    const int width = m_x.width();
    const int height = m_x.height();
    m_x.watchUnmap(m_mainFrame);
    clickInMain(startX, buttonY);
    const double clicked = clock_ms::now();
    const auto overlay = m_x.waitForMap(
        [width, height](
            const XSession::Mapped &w) { return w.width == width && w.height == height; },
        clicked + stepBoundMs);
    if (!overlay)
        return fail("no overlay after the first Start");
    const auto painted = m_x.waitUntil(
        [this] { return overlayPainted(firstFrameX, firstFrameY); }, clicked + stepBoundMs);
    if (!painted) {
        char seen[96];
        std::snprintf(seen, sizeof seen, " (at %d, %d: 0x%06x, the frame there is 0x%06x)",
            firstFrameX, firstFrameY, m_x.pixel(firstFrameX, firstFrameY),
            ~desktopAt(firstFrameX, firstFrameY) & 0xffffffu);
        return fail("the first overlay did not show the frame" + std::string(seen));
    }
    m_figures.addTime("Start -> overlay mapped (first capture)", overlay->at - clicked);
    m_figures.addTime("Start -> overlay painted (first capture)", *painted - clicked);
    addShares("first capture", clicked, *painted);
    settled("overlay, first capture");

    // A new frame over the whole screen: pressed near the bottom-right corner, dragged to the
    // top-left one.
    m_x.moveTo(width - 2, height - 2);
    pause(50);
    m_x.button(1, true);
    pause(50);
    m_x.moveTo(width / 2, height / 2);
    pause(50);
    m_x.moveTo(0, 0);
    pause(50);
    m_x.button(1, false);
    pause(300);

    const double pressed = clock_ms::now();
    m_x.tap(keyReturn);
    const auto shown = m_x.waitUntil([this] { return pictureShown(0); }, pressed + stepBoundMs);
    if (!shown)
        return fail("the main window did not show the whole-screen picture");
    m_figures.addTime("Return -> picture shown (whole screen, first)", *shown - pressed);
    settled("picture shown");
    return true;
}

bool UserRun::secondCapture()
{
    const int width = m_x.width();
    const int height = m_x.height();
    m_x.watchUnmap(m_mainFrame);
    clickInMain(startX, buttonY);
    const double clicked = clock_ms::now();
    const auto overlay = m_x.waitForMap(
        [width, height](
            const XSession::Mapped &w) { return w.width == width && w.height == height; },
        clicked + stepBoundMs);
    if (!overlay)
        return fail("no overlay after the second Start");
    // The whole-screen frame's left line near the bottom, below the corner handle: the overlay
    // puts its rows on the screen from the top down.
    const auto painted = m_x.waitUntil(
        [this, height] { return overlayPainted(0, height - 12); }, clicked + stepBoundMs);
    if (!painted)
        return fail("the second overlay did not show the frame");
    m_figures.addTime("Start -> overlay mapped (again)", overlay->at - clicked);
    m_figures.addTime("Start -> overlay painted (again)", *painted - clicked);
    addShares("again", clicked, *painted);
    settled("overlay again, picture held");

    // The frame one pixel to the right, so that the new picture differs from the one the main
    // window still shows.
    m_x.key(keyControl, true);
    m_x.tap(keyRight);
    m_x.key(keyControl, false);
    pause(300);

    const double pressed = clock_ms::now();
    m_x.tap(keyReturn);
    const auto shown = m_x.waitUntil([this] { return pictureShown(1); }, pressed + stepBoundMs);
    if (!shown)
        return fail("the main window did not show the second picture");
    m_figures.addTime("Return -> picture shown (whole screen, again)", *shown - pressed);
    settled("second picture shown");
    return true;
}

bool UserRun::preview()
{
    clickInMain(viewportX + 20, viewportY + 20, 2);
    const double clicked = clock_ms::now();
    const xcb_window_t main = m_mainFrame;
    const int width = m_x.width();
    const auto shown = m_x.waitForMap(
        [main, width](const XSession::Mapped &w) { return w.window != main && w.width < width; },
        clicked + stepBoundMs);
    if (!shown)
        return fail("no preview after the double-click");
    m_figures.addTime("double-click -> preview mapped", shown->at - clicked);
    settled("preview open");
    return true;
}

bool UserRun::save(const std::string &fileName)
{
    clickInMain(saveX, buttonY);
    const auto dialog
        = m_x.waitForMap([](const XSession::Mapped &w) { return w.title == dialogTitle; },
            clock_ms::now() + stepBoundMs);
    if (!dialog)
        return fail("no save dialog");
    pause(800);
    const xcb_window_t client = m_x.clientWithTitle(dialog->window, dialogTitle);
    const std::string typing = "xdotool windowactivate --sync " + std::to_string(client)
        + " && xdotool type --delay 2 '" + fileName + "'";
    if (std::system(typing.c_str()) != 0)
        return fail("could not type the file name");
    pause(300);
    const double pressed = clock_ms::now();
    m_x.tap(keyReturn);
    const auto written
        = m_x.waitUntil([&fileName] { return fileComplete(fileName); }, pressed + stepBoundMs);
    if (!written)
        return fail("the file was not written: " + fileName);
    m_figures.addTime("Save's Return -> file complete", *written - pressed);
    settled("saved");
    std::remove(fileName.c_str());
    return true;
}
