/*
 * Installs the build into a temporary prefix with cmake --install and checks what lands there: the
 * program, its desktop entry, the MIME package for drawing files, the icons and the metainfo file.
 * RunTool runs an outside program with its output channels merged and a two-minute limit, and
 * Entry pulls a key's value out of a desktop entry's text. CheckDrawingType reads the MIME package
 * with an XML reader and, where update-mime-database is found, compiles a copy in a scratch folder
 * to see that the type and glob come out. The desktop's validators run where they are installed,
 * and the test ends as skipped when neither is.
 */
#include "platform/shell.h"
#include "workspace/picture_format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace lanqing;

namespace {

struct Ran
{
    int exitCode;
    QString output;
};

// Exit codes: the program's own code on a normal exit, -1 on a crash, and -2 when it has not ended
// within 120000 ms (two minutes).
Ran RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // waitForFinished also returns false when the program could not start, so a missing program
    // also reports -2.
    if (!p.waitForFinished(120000))
        return {-2, QStringLiteral("did not end")};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAll())};
}

// The '=' must follow the key directly, so "Name" never matches the "Name[zh_CN]=" line; the first
// match wins, and a missing key or an empty value both give an empty string.
QString Entry(const QString& text, const QString& key)
{
    for (const QString& line : text.split(u'\n'))
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    return {};
}

// The drawing files' type: the package names the suffix and the first line
// the program writes, the menu entry lists it, and the desktop's own tool
// builds its database from it (in a folder of its own).
void CheckDrawingType(const QDir& root, const QString& entry)
{
    // MimeType holds a ';'-separated list, so the type is found wherever it stands in it.
    const QString type = QStringLiteral("application/x-lanqing-drawing");
    EXPECT_TRUE(Entry(entry, QStringLiteral("MimeType")).split(u';').contains(type));
    const QString package = root.filePath(
        QStringLiteral("share/mime/packages/%1.xml").arg(QStringLiteral(LANQING_DESKTOP_ID)));
    QFile file(package);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << package.toStdString();
    QXmlStreamReader xml(&file);
    QStringList seen;
    // The type, pattern and value attributes of every start element are gathered whatever the
    // element, so seen ends up holding the type name, the *.lqs glob and the magic value.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement)
            for (const char* key : {"type", "pattern", "value"})
                if (xml.attributes().hasAttribute(QLatin1StringView(key)))
                    seen << xml.attributes().value(QLatin1StringView(key)).toString();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(seen.contains(type));
    EXPECT_TRUE(seen.contains(QStringLiteral("*.lqs")));
    EXPECT_TRUE(seen.contains(QLatin1StringView(kDrawingScriptMagic)));

    // Without update-mime-database only the compile step is left out; the test goes on.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (tool.isEmpty())
        return;
    QTemporaryDir temp;
    const QDir mime(temp.filePath(QStringLiteral("mime")));
    ASSERT_TRUE(mime.mkpath(QStringLiteral("packages")));
    // The package is compiled in a scratch folder of its own, so the desktop's real database is
    // not touched.
    ASSERT_TRUE(QFile::copy(package, mime.filePath(QStringLiteral("packages/lanqing.xml"))));
    const Ran ran = RunTool(tool, {mime.path()});
    EXPECT_EQ(ran.exitCode, 0) << ran.output.toStdString();
    // The type name contains a slash, so this is the file application/x-lanqing-drawing.xml inside
    // the scratch folder.
    EXPECT_TRUE(QFileInfo::exists(mime.filePath(type + QStringLiteral(".xml"))));
    QFile globs(mime.filePath(QStringLiteral("globs2")));
    ASSERT_TRUE(globs.open(QIODevice::ReadOnly));
    // globs2 lines read weight:type:glob, so searching from the first colon on matches whatever
    // the weight.
    EXPECT_TRUE(globs.readAll().contains(":application/x-lanqing-drawing:*.lqs"));
}

} // namespace

TEST(Install, PutsTheProgramItsMenuEntryIconAndDescriptionInTheXdgPlaces)
{
    QTemporaryDir folder;
    // A blank and a percent sign in the prefix, as a user's folder may have.
    const QString prefix = folder.filePath(QStringLiteral("my 100% prefix"));
    // LANQING_CMAKE and LANQING_BUILD_DIR are compile-time definitions naming the cmake program
    // and the build folder.
    const Ran install = RunTool(QStringLiteral(LANQING_CMAKE),
                                {QStringLiteral("--install"), QStringLiteral(LANQING_BUILD_DIR),
                                 QStringLiteral("--prefix"), prefix});
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    const QDir root(prefix);
    const QString id = QStringLiteral(LANQING_DESKTOP_ID);

    const QString program = root.filePath(QStringLiteral("bin/lanqing"));
    ASSERT_TRUE(QFileInfo(program).isExecutable());
    EXPECT_TRUE(IsInstalledProgram(program));
    const Ran version = RunTool(program, {QStringLiteral("--version")});
    // The whole output is compared, trailing newline included.
    EXPECT_EQ(version.output, QStringLiteral("lanqing 2.00\n"));

    const QString desktop = root.filePath(QStringLiteral("share/applications/%1.desktop").arg(id));
    QFile entryFile(desktop);
    ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(entryFile.readAll());
    EXPECT_EQ(Entry(entry, QStringLiteral("Name")), QStringLiteral("Lanqing"));
    EXPECT_EQ(Entry(entry, QStringLiteral("Name[zh_CN]")), QStringLiteral("岚青"));
    EXPECT_EQ(Entry(entry, QStringLiteral("Icon")), id);
    // The full path, quoted: the entry works without the prefix on the PATH.
    QString exec = program;
    // In a desktop entry's Exec key a literal percent sign is written "%%", so "my 100% prefix"
    // must appear as "my 100%% prefix"; the quotes keep the blank inside one argument, and %f
    // passes one file.
    exec.replace(u'%', QStringLiteral("%%"));
    EXPECT_EQ(Entry(entry, QStringLiteral("Exec")), QStringLiteral("\"%1\" %f").arg(exec));
    CheckDrawingType(root, entry);

    const QString icons = root.filePath(QStringLiteral("share/icons/hicolor"));
    QFile svg(icons + QStringLiteral("/scalable/apps/%1.svg").arg(id));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        // %2 appears twice and both take the same side, so 48 gives .../48x48/apps/<id>.png.
        const QImage png(QStringLiteral("%1/%2x%2/apps/%3.png").arg(icons).arg(side).arg(id));
        ASSERT_EQ(png.size(), QSize(side, side)) << side;
        // A point halfway across and a quarter down must be opaque, while the top-left corner must
        // be fully transparent.
        const QRgb middle = png.pixel(side / 2, side / 4);
        EXPECT_EQ(qAlpha(middle), 255) << side;
        EXPECT_EQ(qAlpha(png.pixel(0, 0)), 0) << side << ": rounded corners";
    }

    const QString metainfo =
        root.filePath(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(id));
    ASSERT_TRUE(QFileInfo::exists(metainfo));

    // The desktop's own checkers, where they are installed.
    struct Checker
    {
        const char* program;
        QStringList args;
    };
    const Checker kCheckers[] = {
        {"desktop-file-validate", {desktop}},
        {"appstreamcli", {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo}},
    };
    // Counts the validators actually found; each one that runs must exit with 0.
    int checked = 0;
    for (const Checker& c : kCheckers) {
        const QString tool = QStandardPaths::findExecutable(QString::fromLatin1(c.program));
        if (tool.isEmpty())
            continue;
        ++checked;
        const Ran ran = RunTool(tool, c.args);
        EXPECT_EQ(ran.exitCode, 0) << c.program << ": " << ran.output.toStdString();
    }
    // The skip comes after all other checks have run, so a missing validator only changes the
    // result to skipped.
    if (checked == 0)
        GTEST_SKIP() << "desktop-file-validate and appstreamcli are not installed";
}
