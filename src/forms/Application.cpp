#include "forms/Application.h"

#include "platform/clipboard/Clipboard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace forms {

namespace {
    QString applicationTitle;
    std::function<void()> endHandler;
    int endExitCode = EXIT_SUCCESS;
    // Written by the signal handler, read by the event loop: the only thing a handler may do.
    std::array<int, 2> signalPipe { -1, -1 };

    void noteSignal(int)
    {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    }
} // namespace

QString Application::title() { return applicationTitle; }

void Application::setTitle(const QString &title) { applicationTitle = title; }

void Application::doEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

bool Application::doEventsUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The timer only wakes the wait below when nothing else happens before the time is up.
    QTimer wake;
    wake.setSingleShot(true);
    while (!done()) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            return false;
        wake.start(static_cast<int>(left));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void Application::end()
{
    if (endHandler) {
        endHandler();
        return;
    }
    // A copied picture outlives the program. Every window goes first, so that the program is
    // gone for the user at once; then the picture is handed on, which lets the toolkit answer
    // a clipboard manager's requests for a moment.
    if (platform::Clipboard::holdsPicture()) {
        for (QWindow *window : QGuiApplication::topLevelWindows())
            window->hide();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        platform::Clipboard::keepAfterEnd();
    }
    // Ending "at once" means no destructor, no unload handler and no nested loop gets to run
    // any more code; output written so far is kept.
    std::fflush(nullptr);
    std::_Exit(endExitCode);
}

void Application::endOnSignals()
{
    if (signalPipe[0] >= 0 || !QCoreApplication::instance())
        return;
    if (::pipe2(signalPipe.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier
        = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char byte = 0;
        while (::read(signalPipe[0], &byte, 1) == 1) { }
        end();
    });
    struct sigaction action
    {
    };
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : { SIGTERM, SIGINT, SIGHUP })
        sigaction(signal, &action, nullptr);
}

void Application::setEndExitCode(int code) { endExitCode = code; }

void Application::setEndHandler(std::function<void()> handler) { endHandler = std::move(handler); }

} // namespace forms
