#include "app/CommandLine.h"
#include "app/DisplayOpening.h"
#include "app/Program.h"
#include "platform/ClipboardServer.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The background process that keeps a copied picture on the clipboard after the program
    // has ended is the program itself, started with a hidden option.
    if (platform::ClipboardServer::isRequested(argc, argv))
        return platform::ClipboardServer::run(argc, argv);
    // The command line is read before anything touches the display, so that --help and
    // --version answer on a text console too.
    const CommandLine commandLine = CommandLine::parse(CommandLine::argumentsOf(argc, argv));
    if (commandLine.action() != CommandLine::Action::Run)
        return commandLine.answer();

    // The program counts in device pixels, like the system it was written for: with Qt's
    // scaling of logical pixels a pixel of the frozen desktop would no longer be a pixel of the
    // screen, and a selection would not be exact.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    DisplayOpening opening;
    QApplication application(argc, argv);
    opening.release();
    QApplication::setApplicationName(QStringLiteral("kestrova"));
    // Only the program decides when it ends: a minimised main window may be hidden while the
    // overlay is up, and hiding windows must never end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    Program program;
    program.start();
    return application.exec();
}
