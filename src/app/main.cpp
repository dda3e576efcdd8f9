#include "app/CommandLine.h"
#include "app/DisplayOpening.h"
#include "app/Program.h"
#include "forms/ApplicationObject.h"
#include "platform/clipboard/ClipboardServer.h"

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

    DisplayOpening opening;
    forms::ApplicationObject application(argc, argv);
    opening.release();
    Program program;
    program.start();
    return application.exec();
}
