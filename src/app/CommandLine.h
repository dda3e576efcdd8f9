#pragma once

#include <QString>
#include <QStringList>

// What the command line asks of the program. The program is interactive and takes no input
// from its command line: it only answers --help and --version, and refuses everything else
// with its usage, as command-line programs do, so that a typing error is never mistaken for a
// request. Reading the arguments needs no display, so both answers work on a text console.
class CommandLine
{
public:
    enum class Action { Run, Help, Version, Misuse };

    // Reads the arguments as main() receives them; the first one is the program's own name.
    static CommandLine parse(const QStringList &arguments);
    static QStringList argumentsOf(int argc, char *argv[]);

    Action action() const { return m_action; }
    // What to print before ending: empty for Run.
    QString text() const { return m_text; }
    // Help and version go to standard output, the usage after a misuse to standard error.
    bool toStandardError() const { return m_action == Action::Misuse; }
    // 0 after an answer, 2 after a misuse.
    int exitCode() const { return m_action == Action::Misuse ? 2 : 0; }

    // Prints text() where it belongs and returns exitCode().
    int answer() const;

    static QString helpText();
    static QString versionText();

private:
    CommandLine(Action action, QString text);

    Action m_action;
    QString m_text;
};
