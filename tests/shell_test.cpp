/*
 * Checks how the platform shell code writes desktop entries. Exec values, whether from
 * DesktopExecLine or read out of written files, are parsed back by a local parser that follows a
 * launcher's unescaping and quoting rules. Written files are read whole and single keys are pulled
 * out by prefix. CreateDesktopShortcut and InstalledProgram run under a TemporaryHome that points
 * HOME, XDG_CONFIG_HOME and PATH into a scratch folder. Each loop case builds its own
 * TemporaryHome, so its environment is restored and its folder removed before the next case, and
 * any fake install must be made after it exists and before the shortcut is created.
 */
#include "platform/shell.h"

#include "accessories/maker_info.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lanqing;

namespace {

// How a launcher reads an Exec value: first the string escapes, then the
// quoting of each argument; "%%" is a percent sign.
QStringList ParseExec(const QString& value)
{
    // First pass undoes the string escapes: backslash s, n, t and r become their characters, and
    // any other escaped character stands for itself, so a doubled backslash leaves one; a
    // backslash at the very end is kept.
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar n = value[++i];
            unescaped += n == u's'   ? QChar(u' ')
                         : n == u'n' ? QChar(u'\n')
                         : n == u't' ? QChar(u'\t')
                         : n == u'r' ? QChar(u'\r')
                                     : n;
        } else {
            unescaped += value[i];
        }
    }
    QStringList args;
    QString arg;
    bool quoted = false, inArg = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        // Only inside quotes does a backslash escape the next character, so a backslash-quote
        // there yields a literal quote; outside quotes a backslash is ordinary text.
        if (quoted && c == u'\\' && i + 1 < unescaped.size()) {
            arg += unescaped[++i];
        } else if (c == u'"') {
            // A quote also marks the argument as started, so a bare pair of quotes still yields
            // one empty argument.
            quoted = !quoted;
            inArg = true;
        } else if (c == u'%' && i + 1 < unescaped.size() && unescaped[i + 1] == u'%') {
            arg += u'%';
            ++i;
        } else if (c == u' ' && !quoted) {
            if (inArg)
                args << arg;
            arg.clear();
            inArg = false;
        } else {
            arg += c;
            inArg = true;
        }
    }
    if (inArg)
        args << arg;
    return args;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
QString ReadText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Returns the text after the first line that starts with key followed at once by '=', untrimmed,
// or an empty string when no line matches.
QString ValueOf(const QString& entry, const QString& key)
{
    for (const QString& line : entry.split(u'\n'))
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    return {};
}

// HOME and the XDG configuration folder pointed at a temporary folder, and
// the PATH at an empty folder in it, for the length of a test.
class TemporaryHome
{
  public:
    // The three variables are saved before being changed. PATH points at a freshly made empty
    // folder, so no program named lanqing is found on it unless a test puts one there.
    TemporaryHome()
        : home_(qgetenv("HOME")), config_(qgetenv("XDG_CONFIG_HOME")), path_(qgetenv("PATH"))
    {
        qputenv("HOME", QFile::encodeName(dir.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral(".config"))));
        QDir(dir.path()).mkdir(QStringLiteral("path"));
        qputenv("PATH", QFile::encodeName(dir.filePath(QStringLiteral("path"))));
    }
    // Puts HOME and PATH back and unsets XDG_CONFIG_HOME if it was empty or unset; this runs
    // before dir's own destructor removes the scratch folder.
    ~TemporaryHome()
    {
        qputenv("HOME", home_);
        qputenv("PATH", path_);
        if (config_.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", config_);
    }
    QTemporaryDir dir;

  private:
    QByteArray home_, config_, path_;
};

// An executable file named "lanqing" in `prefix`/bin, with the menu entry
// of an installed copy beside it when `withEntry`.
QString FakeProgram(const QString& prefix, bool withEntry)
{
    // The bin folder chain is made first; the file holds only a shebang line and gains the owner
    // execute bit on top of its current permissions.
    QDir().mkpath(prefix + QStringLiteral("/bin"));
    const QString program = prefix + QStringLiteral("/bin/lanqing");
    QFile f(program);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n");
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    if (withEntry) {
        QDir().mkpath(prefix + QStringLiteral("/share/applications"));
        // The entry is created empty at share/applications/<DesktopId>.desktop beside bin; between
        // cases only whether it exists changes.
        QFile entry(prefix + QStringLiteral("/share/applications/%1.desktop").arg(DesktopId));
        entry.open(QIODevice::WriteOnly);
    }
    return program;
}

} // namespace

TEST(DesktopEntry, ExecHandsEveryProgramPathOverUnchanged)
{
    // Paths with spaces, non-ASCII text, shell characters, a percent sign, a double quote, a
    // backslash and a tab must each come back as exactly one argument, and the argument string '-x
    // y' as one second argument, not split on its space.
    const char* kPaths[] = {"/usr/bin/lanqing", "/home/a b/岚青/lanqing", "/p/$HOME/`x`/50%/a\"b",
                            "/p/back\\slash/x", "/p/tab\there"};
    for (const char* p : kPaths) {
        const QString path = QString::fromUtf8(p);
        EXPECT_EQ(ParseExec(DesktopExecLine(path, QString())), QStringList{path}) << p;
        EXPECT_EQ(ParseExec(DesktopExecLine(path, QStringLiteral("-x y"))),
                  (QStringList{path, QStringLiteral("-x y")}))
            << p;
    }
}

TEST(DesktopEntry, WrittenAsAnExecutableEntryNamedAfterTheProgram)
{
    QTemporaryDir dir;
    const QString target = QStringLiteral("/opt/岚青 2/lanqing");
    ASSERT_TRUE(fCreateShellLink(dir.path(), QStringLiteral("岚青"), target, QString()));
    const QString path = dir.filePath(QStringLiteral("岚青.desktop"));
    const QString entry = ReadText(path);
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_EQ(ValueOf(entry, QStringLiteral("Type")), QStringLiteral("Application"));
    EXPECT_EQ(ValueOf(entry, QStringLiteral("Name")), QStringLiteral("岚青"));
    EXPECT_EQ(ParseExec(ValueOf(entry, QStringLiteral("Exec"))), QStringList{target});
    EXPECT_TRUE(QFileInfo(path).permissions() & QFileDevice::ExeOwner);
    // Hidden files are listed too, so a leftover dot-named temporary file would also fail here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"岚青.desktop"})
        << "no temporary file left behind";

    ASSERT_TRUE(fCreateShellLink(dir.path(), QStringLiteral("岚青"), target, QString()))
        << "an existing entry is replaced";
    // A folder that does not exist makes the call fail rather than be created.
    EXPECT_FALSE(fCreateShellLink(dir.filePath(QStringLiteral("missing")), QStringLiteral("岚青"),
                                  target, QString()));
}

TEST(DesktopEntry, APlantedLinkIsReplacedNotWrittenThrough)
{
    QTemporaryDir dir;
    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    QDir(dir.path()).mkdir(QStringLiteral("Desktop"));
    const QString entry = dir.filePath(QStringLiteral("Desktop/岚青.desktop"));
    // The entry path is made a symlink to a file outside the Desktop folder, so writing through it
    // would overwrite victim.txt.
    ASSERT_TRUE(QFile::link(victim, entry));

    ASSERT_TRUE(fCreateShellLink(dir.filePath(QStringLiteral("Desktop")), QStringLiteral("岚青"),
                                 QStringLiteral("/usr/bin/lanqing"), QString()));
    EXPECT_EQ(ReadText(victim), QStringLiteral("keep me"));
    EXPECT_FALSE(QFileInfo(entry).isSymLink());
    EXPECT_TRUE(ReadText(entry).contains(QStringLiteral("Name=岚青")));
}

TEST(DesktopEntry, ANameCannotLeaveTheFolder)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Desktop"));
    // A slash in the name becomes an underscore, so '../x' lands inside Desktop as '.._x.desktop'
    // and nothing appears one level up; a name of just '..' is refused.
    ASSERT_TRUE(fCreateShellLink(dir.filePath(QStringLiteral("Desktop")), QStringLiteral("../x"),
                                 QStringLiteral("/usr/bin/lanqing"), QString()));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x.desktop"))));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Desktop/.._x.desktop"))));
    EXPECT_FALSE(
        fCreateShellLink(dir.path(), QStringLiteral(".."), QStringLiteral("/x"), QString()));
}

TEST(DesktopShortcut, GoesIntoTheUsersDesktopFolderCreatingIt)
{
    struct Case
    {
        const char* userDirs; // nullptr: no user-dirs.dirs
        const char* folder;
    };
    // With no user-dirs.dirs the shortcut goes into Desktop under HOME; with XDG_DESKTOP_DIR set,
    // $HOME in its value expands to the scratch home and the named folder is created.
    const Case kCases[] = {{nullptr, "Desktop"}, {"XDG_DESKTOP_DIR=\"$HOME/桌面\"\n", "桌面"}};
    for (const Case& c : kCases) {
        TemporaryHome home;
        if (c.userDirs) {
            QDir(home.dir.path()).mkpath(QStringLiteral(".config"));
            QFile f(home.dir.filePath(QStringLiteral(".config/user-dirs.dirs")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.userDirs);
        }
        CreateDesktopShortcut();
        const QString path =
            home.dir.filePath(QString::fromUtf8(c.folder) + QStringLiteral("/岚青.desktop"));
        const QString entry = ReadText(path);
        ASSERT_FALSE(entry.isEmpty()) << path.toStdString();
        EXPECT_EQ(ParseExec(ValueOf(entry, QStringLiteral("Exec"))),
                  QStringList{QCoreApplication::applicationFilePath()});
    }
}

// From the build folder, the shortcut starts the installed program when
// there is one (on the PATH or in ~/.local/bin), with its own icon.
TEST(DesktopShortcut, PointsAtTheInstalledProgramWhenThereIsOne)
{
    struct Case
    {
        const char* prefix; // under the temporary home; nullptr: nothing installed
        bool withEntry;
        bool onPath;
        bool used;
    };
    // Only 'usr' (on PATH, with an entry) and '.local' (in ~/.local/bin, with an entry) are used;
    // 'other' is on PATH but has no entry, 'elsewhere' has an entry but sits in neither place, so
    // both fall back to the running binary.
    constexpr Case kCases[] = {
        {nullptr, false, false, false},    {"usr", true, true, true},
        {".local", true, false, true},     {"other", false, true, false},
        {"elsewhere", true, false, false},
    };
    for (const Case& c : kCases) {
        TemporaryHome home;
        QString program;
        if (c.prefix) {
            program = FakeProgram(home.dir.filePath(QString::fromLatin1(c.prefix)), c.withEntry);
            if (c.onPath)
                qputenv("PATH", QFile::encodeName(QFileInfo(program).absolutePath()));
        }
        CreateDesktopShortcut();
        const QString entry = ReadText(home.dir.filePath(QStringLiteral("Desktop/岚青.desktop")));
        const QString expected = c.used ? program : QCoreApplication::applicationFilePath();
        EXPECT_EQ(ParseExec(ValueOf(entry, QStringLiteral("Exec"))), QStringList{expected})
            << (c.prefix ? c.prefix : "none");
        // A used installation brings the DesktopId icon name; otherwise the generic theme icon is
        // written.
        EXPECT_EQ(ValueOf(entry, QStringLiteral("Icon")),
                  c.used ? DesktopId : QStringLiteral("applications-graphics"));
        EXPECT_EQ(InstalledProgram(), c.used ? program : QString());
    }
}
