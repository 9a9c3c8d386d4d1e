/*
 * Reads the arguments after the program name into a CommandLine. A lone mode option must come
 * first, --batch must be followed by exactly one script, and otherwise at most one file name opens
 * the window. Qt's own options are stepped over, with their values, and "--" makes every later
 * argument a file name. The file also builds the usage, version and tool-list texts. It checks
 * whether an X11 or Wayland display can be reached before a window is tried.
 */
#include "app/command_line.h"

#include "accessories/maker_info.h"
#include "figures/figure.h"
#include "interaction/tool_catalog.h"

#include <QProcessEnvironment>

namespace lanqing {

namespace {

// A lone "-" is not an option, so it counts as a file name.
bool IsOption(const QString& arg)
{
    return arg.size() > 1 && arg.startsWith(u'-');
}

// Qt's own options, which the application object takes out: they are
// skipped here, with the value that follows those that take one.
int QtOptionLength(const QString& arg)
{
    static const QStringList kWithValue = {
        QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
        QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowtitle"),
        QStringLiteral("qwindowicon"),     QStringLiteral("display"),
        QStringLiteral("style"),           QStringLiteral("stylesheet"),
        QStringLiteral("session"),         QStringLiteral("geometry"),
        QStringLiteral("title"),           QStringLiteral("name")};
    static const QStringList kFlags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                       QStringLiteral("nograb"), QStringLiteral("dograb"),
                                       QStringLiteral("sync")};
    // One leading dash of a double-dash form is dropped first, so "--style" and "-style" both
    // become "style". Text with no dash gives 0, and so does "-style=fusion", whose name is
    // "style=fusion".
    QString name = arg;
    if (name.startsWith(QStringLiteral("--")))
        name.remove(0, 1);
    if (!name.startsWith(u'-'))
        return 0;
    name.remove(0, 1);
    if (kWithValue.contains(name))
        return 2;
    return kFlags.contains(name) ? 1 : 0;
}

// Error mode with no file; only the message is filled in.
CommandLine Error(const QString& message)
{
    return {CommandLine::Mode::Error, QString(), message};
}

} // namespace

CommandLine ParseCommandLine(const QStringList& args)
{
    // No arguments means the window with no file.
    if (args.isEmpty())
        return {};
    const QString& first = args.front();
    struct Single
    {
        const char* option;
        CommandLine::Mode mode;
    };
    // These count only as the first argument; later, "--help" falls through to the loop and is an
    // unknown option.
    const Single kSingles[] = {{"--help", CommandLine::Mode::Help},
                               {"-h", CommandLine::Mode::Help},
                               {"--version", CommandLine::Mode::Version},
                               {"--list-tools", CommandLine::Mode::ListTools}};
    for (const Single& s : kSingles) {
        if (first != QLatin1StringView(s.option))
            continue;
        // For example, "--version x" is an error, not the version text.
        if (args.size() > 1)
            return Error(QStringLiteral("%1 takes nothing after it").arg(first));
        return {s.mode, {}, {}};
    }
    // The script name is taken as given, even if it starts with a dash.
    if (first == u"--batch") {
        if (args.size() != 2)
            return Error(QStringLiteral("--batch takes one script file"));
        return {CommandLine::Mode::Batch, args[1], {}};
    }
    QStringList files;
    bool optionsEnd = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // After "--", nothing is skipped as a Qt option.
        const int qtOption = optionsEnd ? 0 : QtOptionLength(arg);
        if (qtOption > 0) {
            // For example, {"-style"} alone has size 1 with qtOption 2 at i = 0: 0 + 2 > 1, so its
            // missing value is an error. Otherwise i steps past the value.
            if (i + qtOption > args.size())
                return Error(QStringLiteral("%1 needs a value").arg(arg));
            i += qtOption - 1;
        } else if (!optionsEnd && arg == u"--") {
            optionsEnd = true;
        } else if (!optionsEnd && IsOption(arg)) {
            return Error(QStringLiteral("unknown option %1").arg(arg));
        } else {
            files << arg;
        }
    }
    // Zero files is allowed: value(0) then gives an empty file.
    if (files.size() > 1)
        return Error(QStringLiteral("one picture at a time"));
    return {CommandLine::Mode::Window, files.value(0), {}};
}

QString UsageText()
{
    return QStringLiteral(
        "usage: lanqing [FILE]            the drawing window; FILE (BMP, JPEG, ICO, WMF, PNG,\n"
        "                                 GIF) is opened at start as Open would\n"
        "       lanqing --batch SCRIPT    run a drawing script without a screen\n"
        "       lanqing --list-tools      the tool numbers that draw, with their tooltips\n"
        "       lanqing --version         print the version\n"
        "       lanqing --help            print this help\n"
        "\n"
        "Script commands, one a line (# starts a comment; see the README):\n"
        "  canvas W H            tool N              picker SP [SZ [CS]]\n"
        "  line-style I          fill-style I        color 0xBBGGRR\n"
        "  press X Y [BUTTON]    move X Y            release X Y [BUTTON]\n"
        "  drag X1 Y1 X2 Y2      label X Y TEXT      save FILE (.png: PNG, else BMP)\n"
        "  open FILE             undo  redo  new     open-image  save-image\n"
        "  save-image-as         answer yes|no|cancel  save-as [FILE]  open-as [FILE]\n"
        "  copy  cut  paste  delete  cancel-selection  flip-h  flip-v\n"
        "  cw1 cw30 cw45 cw60 cw90  ccw1 ccw30 ccw45 ccw60 ccw90\n"
        "  key NAME              block-press X Y [BUTTON]  block-move X Y\n"
        "  block-release X Y [BUTTON]  text-entry TEXT  text-size TEXT\n"
        "  text-symbol I         text-ok  text-cancel  text-entry-encoded TEXT\n"
        "  palette P             font SIZE 0xBBGGRR STYLE NAME   canvas-focus\n"
        "  picture FILE|DATA     clipboard FILE|DATA save-script FILE\n"
        "  save-scaled K FILE [transparent]  (PNG drawn K times finer, K 1-8)\n"
        "  save-vector FILE [transparent]    (SVG or PDF, as the suffix says)\n"
        "  history-start changed|unchanged\n"
        "  save-drawing FILE     (the drawing file, .lqs; open plays one back)\n"
        "  list-steps FILE       delete-step N  edit-step N CHANGE [; CHANGE...]\n");
}

QString VersionText()
{
    return QStringLiteral("lanqing %1\n").arg(ProgramVersion);
}

QString ToolListText()
{
    QString text;
    // Only tool numbers 1 to 200 are looked at. A tool is listed when it exists and either has a
    // figure or is the eraser or the text tool.
    for (int tool = 1; tool <= 200; ++tool) {
        const bool draws = FigureOf(tool) || tool == kEraserTool || tool == kTextTool;
        if (ToolExists(tool) && draws)
            text += QStringLiteral("%1\t%2\n").arg(tool).arg(ToolTooltip(tool));
    }
    return text;
}

// Qt looks for a Wayland or X11 display unless told to use another platform.
bool HasDesktopSession(const QString& platformArgument)
{
    // A given -platform value wins over QT_QPA_PLATFORM.
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString platform = platformArgument;
    if (platform.isEmpty())
        platform = env.value(QStringLiteral("QT_QPA_PLATFORM"));
    // Keeps the text before the first ':' and then before the first ';'. For example,
    // "wayland;xcb:x" gives "wayland" and "xcb:foo" gives "xcb".
    const QString name = platform.section(u':', 0, 0).section(u';', 0, 0);
    // Any other named platform, such as "offscreen", is taken to need no display, and the answer
    // is true.
    const bool needsDisplay = name.isEmpty() || name == u"xcb" || name.startsWith(u"wayland");
    if (!needsDisplay)
        return true;
    // Either variable being set is enough, whichever of the two platforms was named.
    return !env.value(QStringLiteral("DISPLAY")).isEmpty() ||
           !env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
}

QString NoDesktopSessionText()
{
    return QStringLiteral("lanqing: the drawing window needs a desktop session, and no display "
                          "could be reached; 'lanqing --batch SCRIPT' draws without one\n");
}

} // namespace lanqing
