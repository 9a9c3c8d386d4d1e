/*
 * Tests the command-line layer both in process and as a separate run of the built program.
 * ParseCommandLine is checked case by case for its mode, file and message, and HasDesktopSession
 * under changed environment variables that are put back afterwards. The tool list is checked
 * against rows written by hand. The real binary is then started with DISPLAY, WAYLAND_DISPLAY and
 * QT_QPA_PLATFORM removed, to show that help, version, the tool list and mistakes answer without a
 * screen, and that asking for the window fails in one line. The --help text is also checked
 * against the script command table read from the README.
 */
#include "app/command_line.h"
#include "figures/figure.h"
#include "interaction/tool_catalog.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace lanqing;

namespace {

using Mode = CommandLine::Mode;

struct ProgramRun
{
    // -2 when the program did not end within 30 s, -1 when it crashed, otherwise its own exit
    // code.
    int exitCode;
    QString out, errors;
};

ProgramRun RunProgram(const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(LANQING_BINARY), args);
    // Closing stdin at once means a program that reads input sees its end rather than waiting out
    // the timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(30000)) {
        // A hung program is killed and reaped before returning, so no child process outlives the
        // test.
        p.kill();
        p.waitForFinished();
        return {-2, {}, QStringLiteral("did not end")};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

QProcessEnvironment WithoutDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing all three leaves Qt with no display and no forced platform to find, whatever the
    // test machine has set.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    return env;
}

// The first word of every command in the README's table of script commands.
QStringList ReadmeScriptCommands()
{
    QFile f(QStringLiteral(LANQING_SOURCE_DIR "/README.md"));
    // An unreadable README gives an empty list, and the caller's size check then fails.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(f.readAll());
    const qsizetype table = text.indexOf(QStringLiteral("| command | effect |"));
    QStringList commands;
    static const QRegularExpression cell(QStringLiteral("`([a-z0-9-]+)[^`]*`"));
    // mid(2) skips the header row and the separator row under it; the first line that does not
    // start with '|' ends the table.
    for (const QString& line : text.mid(table).split(u'\n').mid(2)) {
        if (!line.startsWith(u'|'))
            break;
        // Only the first cell is read; each backticked span in it contributes its leading
        // lowercase word, so "`word arg`" gives "word".
        const QString first = line.section(u'|', 1, 1);
        for (const QRegularExpressionMatch& m : cell.globalMatch(first))
            commands << m.captured(1);
    }
    return commands;
}

} // namespace

TEST(CommandLine, OptionsPicturesAndMistakes)
{
    struct Case
    {
        QStringList args;
        Mode mode;
        const char* file;
    };
    // Options Qt takes itself (-platform and --style with their values, -reverse) are passed over;
    // after "--", or as a lone "-", an argument is a file. Two files, --batch without or with too
    // many arguments, a word after --version, an unknown option and "-style" without its value are
    // errors.
    const Case kCases[] = {
        {{}, Mode::Window, ""},
        {{"a.bmp"}, Mode::Window, "a.bmp"},
        {{"--", "-x.png"}, Mode::Window, "-x.png"},
        {{"-"}, Mode::Window, "-"},
        {{"-platform", "offscreen", "a.bmp"}, Mode::Window, "a.bmp"},
        {{"a.bmp", "--style", "fusion", "-reverse"}, Mode::Window, "a.bmp"},
        {{"--batch", "s.txt"}, Mode::Batch, "s.txt"},
        {{"--help"}, Mode::Help, ""},
        {{"-h"}, Mode::Help, ""},
        {{"--version"}, Mode::Version, ""},
        {{"--list-tools"}, Mode::ListTools, ""},
        {{"--batch"}, Mode::Error, ""},
        {{"--batch", "a", "b"}, Mode::Error, ""},
        {{"--version", "x"}, Mode::Error, ""},
        {{"--verbose"}, Mode::Error, ""},
        {{"-x"}, Mode::Error, ""},
        {{"a.bmp", "b.bmp"}, Mode::Error, ""},
        {{"a.bmp", "-style"}, Mode::Error, ""},
    };
    for (const Case& c : kCases) {
        const CommandLine line = ParseCommandLine(c.args);
        const std::string args = c.args.join(u' ').toStdString();
        EXPECT_EQ(line.mode, c.mode) << args;
        EXPECT_EQ(line.file, QString::fromUtf8(c.file)) << args;
        // An error always carries a message, and every other mode carries none.
        EXPECT_EQ(line.message.isEmpty(), c.mode != Mode::Error) << args;
    }
}

TEST(CommandLine, ADesktopSessionIsNeededOnlyWhereQtLooksForADisplay)
{
    struct Case
    {
        const char* platform; // QT_QPA_PLATFORM; nullptr: unset
        const char* display;
        const char* wayland;
        const char* argument;
        bool has;
    };
    // No platform set: either display variable is enough. xcb or a wayland list without a display
    // variable: no session. offscreen and a vnc platform with options need none. A platform
    // argument wins over the variable either way.
    constexpr Case kCases[] = {
        {nullptr, nullptr, nullptr, "", false},
        {nullptr, ":0", nullptr, "", true},
        {nullptr, nullptr, "wayland-0", "", true},
        {"xcb", nullptr, nullptr, "", false},
        {"wayland;xcb", nullptr, nullptr, "", false},
        {"offscreen", nullptr, nullptr, "", true},
        {nullptr, nullptr, nullptr, "offscreen", true},
        {"offscreen", nullptr, nullptr, "xcb", false},
        {"vnc:size=800x600", nullptr, nullptr, "", true},
    };
    // Saved before the loop so the variables can be restored; later tests in this process share
    // the environment.
    const QProcessEnvironment saved = QProcessEnvironment::systemEnvironment();
    auto set = [](const char* name, const char* value) {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    };
    for (const Case& c : kCases) {
        set("QT_QPA_PLATFORM", c.platform);
        set("DISPLAY", c.display);
        set("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(HasDesktopSession(QString::fromLatin1(c.argument)), c.has)
            << (c.platform ? c.platform : "-") << " " << (c.display ? c.display : "-") << " "
            << c.argument;
    }
    // A variable that was absent before is unset again rather than set to an empty string.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const QString value = saved.value(QString::fromLatin1(name));
        set(name,
            saved.contains(QString::fromLatin1(name)) ? value.toLocal8Bit().constData() : nullptr);
    }
}

// The list checked against rows written out by hand, not against the tables
// it is made from: a few tools with their tooltips, the numbers with nothing
// to draw left out, and its length.
TEST(CommandLine, ToolListNamesEveryToolThatDrawsWithItsTooltip)
{
    // SkipEmptyParts drops the empty piece after the final newline.
    const QStringList lines = ToolListText().split(u'\n', Qt::SkipEmptyParts);
    const char* const kRows[] = {
        "1\t选取范围以便复制、删除、旋转或移动",
        "2\t擦除方框内的图像并填涂成白色",
        "3\t选取本功能后在图像上单击可在单击处添加所需文字",
        "10\t画圆",
        "24\t填充闭合图形，填充模式可选",
        "49\t画铁链",
        "64\t画并联电阻",
        "164\t画弹簧秤",
    };
    for (const char* row : kRows)
        EXPECT_TRUE(lines.contains(QString::fromUtf8(row))) << row;
    EXPECT_EQ(lines.first(), QString::fromUtf8(kRows[0]));
    EXPECT_EQ(lines.last(), QString::fromUtf8(kRows[7]));
    // None of these numbers may begin a row; the tab after the number keeps, say, 25 from matching
    // a longer number that starts with it.
    for (int tool : {23, 25, 50, 51, 75, 90, 95, 101, 120, 125, 130, 150, 151, 165, 200})
        EXPECT_FALSE(lines.contains(QRegularExpression(QStringLiteral("^%1\t").arg(tool)))) << tool;
    EXPECT_EQ(lines.size(), 124);
    int previous = 0;
    for (const QString& line : lines) {
        const int tool = line.section(u'\t', 0, 0).toInt();
        // Strictly increasing numbers also rule out duplicate rows.
        EXPECT_GT(tool, previous) << "in tool order";
        previous = tool;
    }
}

TEST(CommandLine, TheProgramAnswersHelpVersionAndMistakesWithoutAScreen)
{
    const QProcessEnvironment env = WithoutDisplay();
    const ProgramRun version = RunProgram({QStringLiteral("--version")}, env);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QStringLiteral("lanqing 2.00\n"));

    const ProgramRun help = RunProgram({QStringLiteral("--help")}, env);
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--batch", "--version", "--list-tools", "FILE"})
        EXPECT_TRUE(help.out.contains(QLatin1StringView(option))) << option;
    const QStringList commands = ReadmeScriptCommands();
    EXPECT_GT(commands.size(), 30);
    for (const QString& command : commands) {
        // A command must stand as a whole word, bounded by whitespace, a table bar or either end
        // of the text, so a command that is a prefix of another is not found by accident; escape
        // guards any regex characters in the name.
        const QRegularExpression word(
            QStringLiteral("(^|[\\s|])%1([\\s|]|$)").arg(QRegularExpression::escape(command)));
        EXPECT_TRUE(help.out.contains(word)) << "--help lists " << command.toStdString();
    }

    const ProgramRun tools = RunProgram({QStringLiteral("--list-tools")}, env);
    EXPECT_EQ(tools.exitCode, 0) << tools.errors.toStdString();
    EXPECT_EQ(tools.out, ToolListText());

    for (const char* bad : {"--verbose", "-x"}) {
        const ProgramRun run = RunProgram({QString::fromLatin1(bad)}, env);
        // A usage mistake ends with exit code 2, names the offending option on stderr and prints
        // nothing on stdout.
        EXPECT_EQ(run.exitCode, 2) << bad;
        EXPECT_TRUE(run.errors.contains(QLatin1StringView(bad))) << run.errors.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST(CommandLine, WithoutADisplayTheWindowSaysSoInOneLineAndPointsToTheBatchMode)
{
    QProcessEnvironment unreachable = WithoutDisplay();
    // A display name no server answers, with xcb forced, covers a display that is named but cannot
    // be reached.
    unreachable.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97531"));
    unreachable.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const QProcessEnvironment& env : {WithoutDisplay(), unreachable}) {
        const ProgramRun run = RunProgram({}, env);
        EXPECT_NE(run.exitCode, 0);
        // Exactly one newline: the whole complaint is a single line.
        EXPECT_EQ(run.errors.count(u'\n'), 1) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("desktop session")))
            << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("--batch"))) << run.errors.toStdString();
    }
}
