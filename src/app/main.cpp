#include "app/ApplicationId.h"
#include "app/CommandLine.h"
#include "app/DisplayOpening.h"
#include "app/Program.h"
#include "forms/Application.h"
#include "forms/ApplicationObject.h"
#include "platform/clipboard/ClipboardServer.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    // The background process that keeps a copied picture on the clipboard after the program
    // has ended is the program itself, started with an internal option and a pipe.
    if (platform::ClipboardServer::isRequested(argc, argv))
        return platform::ClipboardServer::run(argc, argv);
    // The command line is read before anything touches the display, so that --help, --version
    // and every refusal answer on a text console too.
    const CommandLine commandLine = CommandLine::parse(CommandLine::argumentsOf(argc, argv));
    if (commandLine.action() != CommandLine::Action::Run)
        return commandLine.answer();
    const CommandLine::Options &options = commandLine.options();

    // Panels and docks find the menu entry of the program's windows by this name: it is the
    // Wayland app id, and on X11 the window class names the same entry (StartupWMClass).
    QGuiApplication::setDesktopFileName(QString::fromLatin1(applicationId));
    // Qt is given the program's name alone: every argument has been read as the program's own,
    // and Qt would take some of them for its own options (a file named "-style", say).
    int toolkitArgc = 1;
    char *toolkitArgv[] = { argv[0], nullptr };
    DisplayOpening opening;
    forms::ApplicationObject application(toolkitArgc, toolkitArgv);
    opening.release();
    Program program;
    program.snap.CountdownSeconds = options.seconds;
    // Whether the region lies on the screen is known only now that the display is open.
    if (options.region && !program.capture.setStartRegion(*options.region))
        return CommandLine::regionOffScreen(*options.region, program.capture.DesktopRect())
            .answer();
    if (options.output) {
        // A signal that ends the program before the picture is written ends it as a failure.
        forms::Application::setEndExitCode(CommandLine::failed);
        const QString failure = program.captureTo(*options.output);
        if (!failure.isEmpty()) {
            CommandLine::complain(failure);
            return CommandLine::failed;
        }
        return CommandLine::succeeded;
    }
    program.start();
    return application.exec();
}
