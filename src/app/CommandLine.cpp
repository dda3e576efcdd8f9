/*
 * Turns the program's arguments into one CommandLine value: an action, a text to print and the
 * options for a run. The table from optionTexts() feeds both the Qt parser and the help, so the
 * two list the same options. parse() first asks parserComplaint() about the form of the arguments,
 * then settles help and version, and only then lets valueComplaint() read the values. Whatever is
 * wrong becomes a Misuse whose text is the complaint followed by the help. answer() prints the
 * stored text and hands back the exit code.
 */
#include "app/CommandLine.h"

#include "app/Version.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// A fixed name, not argv[0], so messages read the same however the program was started. It is set
// up during static initialisation, so static initialisers in other source files must not rely on
// it.
const QString programName = QStringLiteral("kestrova");

// One option: its names, the value it takes (none where the name is empty), and what it does,
// in as many lines as --help needs for it.
struct OptionText
{
    // Without dashes, the short name first: helpText() prints two names as "-a, --b" and otherwise
    // shows just the first one, as a long name.
    QStringList names;
    QString valueName;
    QStringList description;

    QCommandLineOption option() const
    {
        QCommandLineOption made(names);
        // A non-empty value name is what makes QCommandLineParser expect a value; with an empty
        // one the option stays a plain switch.
        made.setValueName(valueName);
        return made;
    }
};

// A new entry here is accepted by the parser and shown in the help at once, but its value has no
// effect until valueComplaint() reads it. The limits for the delay come from OptionValues, so the
// help follows them when they change.
QList<OptionText> optionTexts()
{
    return {
        { { QStringLiteral("h"), QStringLiteral("help") }, QString(),
            { QStringLiteral("显示本帮助，然后退出") } },
        { { QStringLiteral("v"), QStringLiteral("version") }, QString(),
            { QStringLiteral("显示版本，然后退出") } },
        { { QStringLiteral("o"), QStringLiteral("output") }, QStringLiteral("文件"),
            { QStringLiteral("不显示问候和程序窗口，直接开始框选；按 ENTER（或倒计时结束）后"),
                QStringLiteral("把图片写入该文件，格式由扩展名决定，规则与“保存”相同；"),
                QStringLiteral("文件名为“-”时以 PNG 格式写到标准输出") } },
        { { QStringLiteral("region") }, QStringLiteral("X,Y,宽,高"),
            { QStringLiteral("框选开始时的区域，以像素计（超出屏幕的部分被截去）") } },
        { { QStringLiteral("delay") }, QStringLiteral("秒数"),
            { QStringLiteral("框选时按 T 后倒计时的秒数，%1 到 %2，默认 %3")
                    .arg(OptionValues::fewestSeconds)
                    .arg(OptionValues::mostSeconds)
                    .arg(OptionValues::defaultSeconds) } },
    };
}

QString quoted(const QString &argument) { return QStringLiteral("“%1”").arg(argument); }

QString dashed(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// Columns on a terminal: Chinese characters take two.
qsizetype displayWidth(const QString &text)
{
    qsizetype width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x1100 ? 2 : 1;
    return width;
}

// An option given at the very end without the value it takes.
QString missingValue(const QStringList &given)
{
    // The first entry is the program's name, so a list of one has no option to look at.
    const QString last = given.size() > 1 ? given.last() : QString();
    for (const OptionText &text : optionTexts()) {
        for (const QString &name : text.names) {
            if (!text.valueName.isEmpty() && last == dashed(name))
                return last;
        }
    }
    return QString();
}

// The first thing wrong with the arguments that the parser itself finds, in a line of its own.
QString parserComplaint(const QCommandLineParser &parser, const QStringList &given, bool parsed)
{
    if (!parser.unknownOptionNames().isEmpty()) {
        const QString name = parser.unknownOptionNames().constFirst();
        // Both texts go in through a single arg() call, so a "%1" typed by the user inside the
        // option name is not itself replaced.
        return QStringLiteral("%1：未知的选项%2").arg(programName, quoted(dashed(name)));
    }
    // The test of `parsed` matters: in "-o --delay" the parser takes "--delay" as the value of -o
    // and succeeds, although the last argument looks like an option without its value.
    if (!parsed && !missingValue(given).isEmpty())
        return QStringLiteral("%1：选项%2缺少值").arg(programName, quoted(missingValue(given)));
    if (!parser.positionalArguments().isEmpty()) {
        return QStringLiteral("%1：不接受参数%2")
            .arg(programName, quoted(parser.positionalArguments().constFirst()));
    }
    // Catches what the cases above do not name, such as "--help=1", where a switch is given a
    // value.
    if (!parsed)
        return QStringLiteral("%1：选项的写法有误").arg(programName);
    return QString();
}

// The values of the options that take one, read into `options`; the complaint about the first
// one that is wrong, or nothing.
QString valueComplaint(const QCommandLineParser &parser, CommandLine::Options &options)
{
    // Repeats are refused before anything is read, because value() would quietly return the last
    // one. Short and long forms count together, so "-o a --output b" is refused too.
    for (const QString &name :
        { QStringLiteral("output"), QStringLiteral("region"), QStringLiteral("delay") }) {
        if (parser.values(name).size() > 1)
            return QStringLiteral("%1：选项%2只能给一次").arg(programName, quoted(dashed(name)));
    }
    if (parser.isSet(QStringLiteral("output"))) {
        const QString output = parser.value(QStringLiteral("output"));
        // An empty name can still arrive after a successful parse, for instance from "--output=".
        if (output.isEmpty())
            return QStringLiteral("%1：--output 需要一个文件名（“-”表示标准输出）")
                .arg(programName);
        options.output = output;
    }
    if (parser.isSet(QStringLiteral("region"))) {
        const QString value = parser.value(QStringLiteral("region"));
        options.region = OptionValues::region(value);
        if (!options.region)
            return QStringLiteral("%1：--region 的值%2有误：应为 X,Y,宽,高，都是整数，"
                                  "宽和高至少为 1")
                .arg(programName, quoted(value));
    }
    if (parser.isSet(QStringLiteral("delay"))) {
        const QString value = parser.value(QStringLiteral("delay"));
        const std::optional<int> seconds = OptionValues::seconds(value);
        if (!seconds)
            return QStringLiteral("%1：--delay 的值%2有误：应为 %3 到 %4 之间的整数秒数")
                .arg(programName, quoted(value))
                .arg(OptionValues::fewestSeconds)
                .arg(OptionValues::mostSeconds);
        options.seconds = *seconds;
    }
    return QString();
}

} // namespace

CommandLine::CommandLine(Action action, QString text)
    : CommandLine(action, std::move(text), Options())
{
}

CommandLine::CommandLine(Action action, QString text, Options options)
    : m_action(action)
    , m_text(std::move(text))
    , m_options(std::move(options))
{
}

// Works on the raw arguments of main, so no application object has to exist yet.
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
    for (const OptionText &text : optionTexts())
        parser.addOption(text.option());
    // The program's name alone is an ordinary start.
    const QStringList given = arguments.isEmpty() ? QStringList { programName } : arguments;
    // parse(), unlike process(), neither prints nor exits, so the outcome can be worded here and
    // returned to the caller.
    const bool parsed = parser.parse(given);
    const auto misuse = [](const QString &complaint) {
        return CommandLine(Action::Misuse, complaint + QLatin1Char('\n') + helpText());
    };
    if (const QString complaint = parserComplaint(parser, given, parsed); !complaint.isEmpty())
        return misuse(complaint);
    // Exactly one of the two answers, alone: anything more is a mistake worth pointing out.
    const bool help = parser.isSet(QStringLiteral("help"));
    const bool version = parser.isSet(QStringLiteral("version"));
    // Two entries are the program's name and the one option.
    if ((help || version) && given.size() != 2)
        return misuse(QStringLiteral("%1：--help 和 --version 不接受别的参数").arg(programName));
    if (help)
        return CommandLine(Action::Help, helpText());
    if (version)
        return CommandLine(Action::Version, versionText());
    Options options;
    // On a complaint the half-filled options are dropped, since misuse() builds its result with
    // default ones.
    if (const QString complaint = valueComplaint(parser, options); !complaint.isEmpty())
        return misuse(complaint);
    return CommandLine(Action::Run, QString(), std::move(options));
}

// For a region that is well formed but lies outside the desktop, which parse() cannot tell because
// it is given no screen size.
CommandLine CommandLine::regionOffScreen(const QRect &region, const QRect &desktop)
{
    return CommandLine(Action::Misuse,
        QStringLiteral("%1：--region 的区域 %2,%3,%4,%5 不在屏幕上（屏幕为 %6 x %7 像素）\n")
                .arg(programName)
                .arg(region.x())
                .arg(region.y())
                .arg(region.width())
                .arg(region.height())
                .arg(desktop.width())
                .arg(desktop.height())
            + helpText());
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
        "框选时按 T：画面解冻，所框区域旁出现倒计时，其间可以照常使用别的窗口\n"
        "（例如打开菜单）；时间到后从实时的屏幕上截取该区域。点击倒计时可以取消。\n"
        "\n"
        "选项：\n")
                       .arg(programName);
    QList<QString> names;
    qsizetype column = 0;
    for (const OptionText &option : optionTexts()) {
        const QStringList &given = option.names;
        QString name = given.size() == 2 ? QStringLiteral("-%1, --%2").arg(given.at(0), given.at(1))
                                         : QStringLiteral("    --%1").arg(given.at(0));
        if (!option.valueName.isEmpty())
            name += QLatin1Char(' ') + option.valueName;
        names.append(name);
        // The widest entry sets the column: "    --region X,Y,宽,高" takes 22, as each Chinese
        // character counts for two.
        column = std::max(column, displayWidth(name));
    }
    const QList<OptionText> options = optionTexts();
    for (qsizetype i = 0; i < options.size(); ++i) {
        // Two leading spaces, the name column and a gap of two make column + 4. With a column of
        // 22, further description lines start after 26 spaces, and "-h, --help", 10 wide, gets 14
        // spaces of padding to end at the same place.
        const QString indent(column + 4, QLatin1Char(' '));
        const QString padding(column - displayWidth(names.at(i)) + 2, QLatin1Char(' '));
        text += QStringLiteral("  ") + names.at(i) + padding
            + options.at(i).description.join(QLatin1Char('\n') + indent) + QLatin1Char('\n');
    }
    text += QStringLiteral("\n退出码：0 成功（图片已写入，或由用户结束程序）；"
                           "1 已取消、没有写入图片或出错；2 命令行有误\n");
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
    // Converted to the locale's encoding, the counterpart of fromLocal8Bit() in argumentsOf(). A
    // Run made by parse() carries no text, so nothing would be written for it.
    const QByteArray bytes = m_text.toLocal8Bit();
    std::FILE *stream = toStandardError() ? stderr : stdout;
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
    return exitCode();
}

// Prints one line under the program's name, without the help, and returns no exit code, so the
// caller has to choose one.
void CommandLine::complain(const QString &text)
{
    const QByteArray bytes
        = (programName + QStringLiteral("：") + text + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}
