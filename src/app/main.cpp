#include "app/ApplicationId.h"
#include "app/CommandLine.h"
#include "app/DisplayOpening.h"
#include "app/Program.h"
#include "forms/ApplicationObject.h"
#include "platform/clipboard/ClipboardServer.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    // The background process that keeps a copied picture on the clipboard after the program
    // has ended is the program itself, started with an internal option and a pipe.
    if (platform::ClipboardServer::isRequested(argc, argv))
        return platform::ClipboardServer::run(argc, argv);
    // The command line is read before anything touches the display, so that --help and
    // --version answer on a text console too.
    const CommandLine commandLine = CommandLine::parse(CommandLine::argumentsOf(argc, argv));
    if (commandLine.action() != CommandLine::Action::Run)
        return commandLine.answer();

    // Panels and docks find the menu entry of the program's windows by this name: it is the
    // Wayland app id, and on X11 the window class names the same entry (StartupWMClass).
    QGuiApplication::setDesktopFileName(QString::fromLatin1(applicationId));
    DisplayOpening opening;
    forms::ApplicationObject application(argc, argv);
    opening.release();
    Program program;
    program.start();
    return application.exec();
}
