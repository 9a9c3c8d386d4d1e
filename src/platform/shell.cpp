#include "platform/shell.h"

#include "accessories/maker_info.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace lanqing {

namespace {

// Escapes of the desktop entry's string type, applied last because a reader
// undoes them first.
QString EscapeStringValue(const QString& value)
{
    QString out;
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// One Exec argument: always quoted, with the characters that stay special
// inside double quotes escaped, and percent signs doubled so that no field
// code is expanded.
QString QuoteExecArgument(const QString& argument)
{
    QString quoted = QStringLiteral("\"");
    for (QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted += u'"';
    return quoted;
}

// A file name of the entry's own: no directory parts can sneak in.
QString EntryFileName(const QString& name)
{
    QString file = name;
    file.replace(u'/', u'_');
    file.remove(QChar(0));
    if (file.isEmpty() || file == QStringLiteral(".") || file == QStringLiteral(".."))
        return {};
    return file + QStringLiteral(".desktop");
}

QByteArray EntryText(const QString& name, const QString& exec, const QString& icon)
{
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Version=1.0\n"
                                        "Type=Application\n"
                                        "Name=%1\n"
                                        "Exec=%2\n"
                                        "Icon=%3\n"
                                        "Terminal=false\n"
                                        "Categories=Graphics;Education;\n")
                             .arg(EscapeStringValue(name), exec, icon);
    return text.toUtf8();
}

} // namespace

void ShellExecuteA(const QString& file)
{
    QDesktopServices::openUrl(QUrl(file));
}

void OpenWebSite()
{
    ShellExecuteA(WebSiteAddress);
}

void OpenMailLink()
{
    ShellExecuteA(QStringLiteral("mailto:") + MailAddress);
}

QString DesktopExecLine(const QString& program, const QString& argument)
{
    QString line = QuoteExecArgument(program);
    if (!argument.isEmpty())
        line += u' ' + QuoteExecArgument(argument);
    return EscapeStringValue(line);
}

bool fCreateShellLink(const QString& folder, const QString& name, const QString& target,
                      const QString& arguments)
{
    const QString fileName = EntryFileName(name);
    if (fileName.isEmpty() || target.isEmpty() || !QDir(folder).exists())
        return false;
    const QString finalPath = QDir(folder).filePath(fileName);

    // A temporary file is created exclusively, so nothing planted under its
    // name can redirect the write; the rename then replaces whatever sits at
    // the final name (a symbolic link included) instead of following it.
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral(".lanqing-XXXXXX.tmp")));
    if (!file.open())
        return false;
    // An installed program has its own icon in the icon theme.
    const QString icon =
        IsInstalledProgram(target) ? DesktopId : QStringLiteral("applications-graphics");
    const QByteArray text = EntryText(name, DesktopExecLine(target, arguments), icon);
    if (file.write(text) != text.size() || !file.flush())
        return false;
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0)
        return false;
#endif
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                        QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                        QFileDevice::ExeOther);
    const QByteArray from = QFile::encodeName(file.fileName());
    const QByteArray to = QFile::encodeName(finalPath);
    if (std::rename(from.constData(), to.constData()) != 0)
        return false;
    file.setAutoRemove(false);
    return true;
}

void CreateDesktopShortcut()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    QString target = InstalledProgram();
    if (target.isEmpty())
        target = QCoreApplication::applicationFilePath();
    fCreateShellLink(folder, ProgramName, target, QString());
}

bool IsInstalledProgram(const QString& program)
{
    const QFileInfo file(program);
    if (program.isEmpty() || !file.isFile() || !file.isExecutable())
        return false;
    const QString entry = QStringLiteral("../share/applications/%1.desktop").arg(DesktopId);
    return QFileInfo::exists(file.absoluteDir().filePath(entry));
}

QString InstalledProgram()
{
    const QString local = QDir::home().filePath(QStringLiteral(".local/bin"));
    for (const QString& program :
         {QCoreApplication::applicationFilePath(),
          QStandardPaths::findExecutable(QStringLiteral("lanqing")),
          QStandardPaths::findExecutable(QStringLiteral("lanqing"), {local})})
        if (IsInstalledProgram(program))
            return QFileInfo(program).absoluteFilePath();
    return {};
}

} // namespace lanqing
