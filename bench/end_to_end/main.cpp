// The whole program as a user drives it, timed on the X protocol, with the memory it holds in
// every state. Run it on a private display with the known desktop (see run-end-to-end):
//
//   end_to_end_bench KESTROVA_BINARY [runs] [folder]
//
// Every run starts the program afresh and goes: greeting, main window, Start, a whole-screen
// frame taken with Return, the preview, Start again and Return, Save. Each figure is the time
// from the input that begins a step (process start, XTEST click or key) to what the user sees:
// a window mapped on the root (MapNotify), the overlay's frame over the frozen desktop or the
// picture in the main window (read pixel by pixel), the saved file complete on disk. Start ->
// overlay painted is also split where the main window's frame is unmapped (UnmapNotify on the
// root): before it the desktop still shows the window, which the window manager is minimising
// (openbox animates that), and from it on the time is the program's own. Memory is
// the program's VmHWM and VmRSS once each state has settled. Next to them, in the same run and
// on the same screen: one cold read of the whole root on a fresh connection (in bands, as the
// program reads), the floor (the least a program can do to show the frozen screen, see
// Floor.h), and a memcpy of as many bytes, into fresh memory and into memory already touched.
// Runs 20 unless given.

#include "Clock.h"
#include "Figures.h"
#include "Floor.h"
#include "UserRun.h"
#include "XSession.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int defaultRuns = 20;

void measureReferences(Figures &figures, std::size_t bytes)
{
    {
        // A connection of its own, so that nothing of the watcher's is warm.
        XSession fresh;
        if (const auto read = fresh.timeScreenRead())
            figures.addTime("reference: cold xcb_get_image of the root, 4 MB bands", *read);
    }
    {
        Floor least;
        if (const auto shown = least.clientSide())
            figures.addTime("floor: warm MIT-SHM read + map + one MIT-SHM put", *shown);
        if (const auto shown = least.serverSide())
            figures.addTime("floor: server-side CopyArea into the window's background", *shown);
    }
    std::vector<char> source(bytes, 1);
    {
        const double begun = clock_ms::now();
        std::unique_ptr<char[]> fresh(new char[bytes]);
        std::memcpy(fresh.get(), source.data(), bytes);
        const double done = clock_ms::now();
        figures.addTime("reference: memcpy of the screen, fresh memory", done - begun);
        const double again = clock_ms::now();
        std::memcpy(fresh.get(), source.data() + 1, bytes - 1);
        figures.addTime("reference: memcpy of the screen, warm memory", clock_ms::now() - again);
    }
}

double loadAverage()
{
    double load = -1;
    if (std::FILE *file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1)
            load = -1;
        std::fclose(file);
    }
    return load;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: end_to_end_bench KESTROVA_BINARY [runs] [folder]\n");
        return 2;
    }
    const std::string binary = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : defaultRuns;
    const std::string folder
        = argc > 3 ? argv[3] : (std::getenv("HOME") ? std::getenv("HOME") : "/tmp");

    XSession x;
    if (!x.isValid()) {
        std::fprintf(stderr, "end_to_end_bench: no X display\n");
        return 1;
    }
    // Screens larger than the tests' pattern get a desktop of the benchmark's own.
    const char *paint = std::getenv("KESTROVA_BENCH_PAINT_DESKTOP");
    if (paint && *paint && !x.paintDesktop()) {
        std::fprintf(stderr, "end_to_end_bench: cannot paint the desktop\n");
        return 1;
    }
    // The desktop before the program runs: what the frozen overlay and the pictures must show,
    // once the screen is steady (a compositing window manager fades the desktop window in).
    std::vector<std::uint32_t> desktop = x.screen();
    for (int look = 0; look < 20; ++look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::vector<std::uint32_t> again = x.screen();
        const bool steady = again == desktop;
        desktop = std::move(again);
        if (steady)
            break;
    }
    if (desktop.empty()) {
        std::fprintf(stderr, "end_to_end_bench: cannot read the screen\n");
        return 1;
    }
    const std::size_t screenBytes = desktop.size() * 4;
    Figures figures { static_cast<double>(screenBytes) };

    std::printf("screen %dx%d, one 32-bit copy %.1f MB, %d runs, program built %s, load %.1f\n",
        x.width(), x.height(), double(screenBytes) / 1048576.0, runs, KESTROVA_BENCH_BUILD_TYPE,
        loadAverage());
    std::fflush(stdout);
    int failed = 0;
    for (int i = 0; i < runs; ++i) {
        measureReferences(figures, screenBytes);
        UserRun run(x, desktop, figures);
        const std::string fileName = folder + "/bench-" + std::to_string(i) + ".bmp";
        if (!run.run(binary, fileName)) {
            ++failed;
            std::fprintf(stderr, "run %d: %s\n", i + 1, run.error().c_str());
        }
    }
    std::printf("load at the end %.1f; %d of %d runs failed\n", loadAverage(), failed, runs);
    figures.print();
    const double grab = figures.medianTime("reference: cold xcb_get_image of the root, 4 MB bands");
    const double copy = figures.medianTime("reference: memcpy of the screen, fresh memory");
    const double lowest = figures.medianTime("floor: warm MIT-SHM read + map + one MIT-SHM put");
    for (const char *name : { "Start -> overlay painted (first capture)",
             "desktop clear -> overlay painted (program) (first capture)",
             "Start -> overlay painted (again)",
             "desktop clear -> overlay painted (program) (again)",
             "Return -> picture shown (whole screen, first)",
             "Return -> picture shown (whole screen, again)" }) {
        const double median = figures.medianTime(name);
        if (grab > 0 && copy > 0 && lowest > 0 && median > 0)
            std::printf("%-58s %.2fx the cold GetImage, %.1fx the fresh memcpy, %.2fx the floor\n",
                name, median / grab, median / copy, median / lowest);
    }
    return failed == runs ? 1 : 0;
}
