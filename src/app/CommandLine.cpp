#include "app/CommandLine.h"

#include "app/Version.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <cstdio>
#include <utility>

namespace {

const QString programName = QStringLiteral("kestrova");

QCommandLineOption helpOption()
{
    return QCommandLineOption(
        { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("显示本帮助，然后退出"));
}

QCommandLineOption versionOption()
{
    return QCommandLineOption(
        { QStringLiteral("v"), QStringLiteral("version") }, QStringLiteral("显示版本，然后退出"));
}

QString quoted(const QString &argument) { return QStringLiteral("“%1”").arg(argument); }

// The first thing wrong with the arguments, in a line of its own.
QString complaint(const QCommandLineParser &parser, bool parsed)
{
    if (!parser.unknownOptionNames().isEmpty()) {
        const QString name = parser.unknownOptionNames().constFirst();
        const QString dashes = name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
        return QStringLiteral("%1：未知的选项%2").arg(programName, quoted(dashes + name));
    }
    if (!parser.positionalArguments().isEmpty()) {
        return QStringLiteral("%1：不接受参数%2")
            .arg(programName, quoted(parser.positionalArguments().constFirst()));
    }
    if (!parsed)
        return QStringLiteral("%1：选项的写法有误").arg(programName);
    return QStringLiteral("%1：--help 和 --version 不接受别的参数").arg(programName);
}

} // namespace

CommandLine::CommandLine(Action action, QString text)
    : m_action(action)
    , m_text(std::move(text))
{
}

QStringList CommandLine::argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

CommandLine CommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption help = helpOption();
    const QCommandLineOption version = versionOption();
    parser.addOption(help);
    parser.addOption(version);
    // The program's name alone is an ordinary start.
    const QStringList given = arguments.isEmpty() ? QStringList { programName } : arguments;
    const bool parsed = parser.parse(given);
    const bool clean = parsed && parser.positionalArguments().isEmpty();
    if (clean && given.size() == 1)
        return CommandLine(Action::Run, QString());
    // Exactly one of the two answers, alone: anything more is a mistake worth pointing out.
    if (clean && given.size() == 2 && parser.isSet(help))
        return CommandLine(Action::Help, helpText());
    if (clean && given.size() == 2 && parser.isSet(version))
        return CommandLine(Action::Version, versionText());
    return CommandLine(Action::Misuse, complaint(parser, parsed) + QLatin1Char('\n') + helpText());
}

QString CommandLine::helpText()
{
    QString text = QStringLiteral(
        "用法：%1 [选项]\n"
        "\n"
        "在冻结的屏幕画面上框选一块区域，保存为图片文件或复制到剪贴板。\n"
        "图片的格式由文件名的扩展名决定：.png 为 PNG，.jpg 和 .jpeg 为 JPEG，\n"
        ".tif 和 .tiff 为 TIFF，.webp 为 WebP，其他扩展名或没有扩展名为 BMP 位图。\n"
        "不带选项时打开程序窗口；程序需要图形显示。\n"
        "\n"
        "选项：\n")
                       .arg(programName);
    for (const QCommandLineOption &option : { helpOption(), versionOption() }) {
        const QStringList names = option.names();
        const QString both = QStringLiteral("-%1, --%2").arg(names.at(0), names.at(1));
        text += QStringLiteral("  %1  %2\n").arg(both, -13).arg(option.description());
    }
    return text;
}

QString CommandLine::versionText()
{
    return QStringLiteral("%1 %2\n"
                          "版权所有 © The Kestrova developers，依照 MIT 许可证发布。\n")
        .arg(programName, QString::fromLatin1(programVersion));
}

int CommandLine::answer() const
{
    const QByteArray bytes = m_text.toLocal8Bit();
    std::FILE *stream = toStandardError() ? stderr : stdout;
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
    return exitCode();
}
