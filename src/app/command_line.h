#pragma once

#include <QString>
#include <QStringList>

namespace lanqing {

// What the program was asked to do on its command line.
struct CommandLine
{
    enum class Mode
    {
        Window,    // the main window, with `file` opened at start when given
        Batch,     // run the script `file` without a screen
        Help,      // print UsageText()
        Version,   // print VersionText()
        ListTools, // print ToolListText()
        Error,     // `message` says what is wrong
    };
    Mode mode = Mode::Window;
    QString file;
    QString message;
};

// The arguments after the program name. Qt's own options (-platform, -style…)
// are taken out by the application object before the window's are read.
CommandLine ParseCommandLine(const QStringList& args);

QString UsageText();
QString VersionText();
// One line per tool that draws something: its number, a tab and its tooltip.
QString ToolListText();

// Whether a window can be shown at all: false when Qt would look for an X11
// or Wayland display and the environment names none. `platformArgument` is
// the value of a -platform option, if one was given.
bool HasDesktopSession(const QString& platformArgument = QString());
// The one line printed when there is no desktop session.
QString NoDesktopSessionText();

} // namespace lanqing
