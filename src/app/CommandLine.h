#pragma once

#include "app/OptionValues.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

// What the command line asks of the program. Without options the program is interactive, as
// it always was. --output makes it a tool for scripts: straight into the capture, the picture
// written where the option says, and the outcome in the exit code. --region and --delay set up
// the capture (the first frame and the countdown's seconds) either way. --help and --version
// answer alone. Everything else is refused with the usage, as command-line programs do, so that
// a typing error is never mistaken for a request. Reading the arguments needs no display, so
// every answer and every refusal works on a text console.
class CommandLine
{
public:
    enum class Action { Run, Help, Version, Misuse };

    // What a run is asked to do.
    struct Options
    {
        // Where the picture goes: a file name, or "-" for standard output. Without it the
        // program starts interactively.
        std::optional<QString> output;
        // The frame the first capture starts with, in pixels of the desktop.
        std::optional<QRect> region;
        int seconds = OptionValues::defaultSeconds;
    };

    // Exit codes: the picture written (or the program ended by the user), nothing written, the
    // command line refused.
    static constexpr int succeeded = 0;
    static constexpr int failed = 1;
    static constexpr int misused = 2;

    // Reads the arguments as main() receives them; the first one is the program's own name.
    static CommandLine parse(const QStringList &arguments);
    static QStringList argumentsOf(int argc, char *argv[]);
    // The refusal of a region that lies wholly off the screen, which is known only once the
    // display is open.
    static CommandLine regionOffScreen(const QRect &region, const QRect &desktop);

    Action action() const { return m_action; }
    const Options &options() const { return m_options; }
    // What to print before ending: empty for Run.
    QString text() const { return m_text; }
    // Help and version go to standard output, the usage after a misuse to standard error.
    bool toStandardError() const { return m_action == Action::Misuse; }
    // 0 after an answer, 2 after a misuse.
    int exitCode() const { return m_action == Action::Misuse ? misused : succeeded; }

    // Prints text() where it belongs and returns exitCode().
    int answer() const;

    static QString helpText();
    static QString versionText();
    // One line on standard error, beginning with the program's name, as every complaint does.
    static void complain(const QString &text);

private:
    CommandLine(Action action, QString text);
    CommandLine(Action action, QString text, Options options);

    Action m_action;
    QString m_text;
    Options m_options;
};
