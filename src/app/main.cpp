#include "accessories/maker_info.h"
#include "app/command_line.h"
#include "app/main_window.h"
#include "batch/batch.h"
#include "recovery/recovery_file.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

void Print(std::FILE* to, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), to);
}

// The value of Qt's -platform option, if given.
QString PlatformArgument(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return QString::fromLocal8Bit(argv[i + 1]);
    return {};
}

// While the application object connects to the display, Qt's messages are
// held back: when the display cannot be reached, Qt ends the program with
// several lines about plug-ins that help no one, and one plain line is
// printed instead.
struct StartMessages
{
    static inline bool starting = false;
    static inline std::vector<std::pair<QtMsgType, QString>> held;
    static inline QtMessageHandler previous = nullptr;

    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (!starting) {
            previous(type, context, text);
            return;
        }
        if (type == QtFatalMsg) {
            Print(stderr, lanqing::NoDesktopSessionText());
            std::_Exit(1);
        }
        held.emplace_back(type, text);
    }

    static void Begin()
    {
        starting = true;
        previous = qInstallMessageHandler(Handle);
    }

    static void End()
    {
        starting = false;
        qInstallMessageHandler(previous);
        for (const auto& [type, text] : held)
            qt_message_output(type, QMessageLogContext(), text);
        held.clear();
    }
};

int RunBatch(int argc, char** argv, const QString& script)
{
    // The batch mode needs no screen: fonts and images only.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    return lanqing::RunBatchFile(script);
}

int RunWindow(int argc, char** argv, const QString& file)
{
    if (!lanqing::HasDesktopSession(PlatformArgument(argc, argv))) {
        Print(stderr, lanqing::NoDesktopSessionText());
        return 1;
    }
    StartMessages::Begin();
    QApplication app(argc, argv);
    StartMessages::End();

    // The whole interface is in Chinese, the platform's dialogs included.
    QTranslator qtTranslations;
    if (qtTranslations.load(QStringLiteral("qtbase_zh_CN"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTranslations);
    // This face holds every symbol the program shows.
    app.setFont(QFont(QStringLiteral("WenQuanYi Zen Hei"), 9));
    // The desktop finds the menu entry and its icon by this name.
    QGuiApplication::setDesktopFileName(lanqing::DesktopId);
    lanqing::ImageDraw window;
    window.show();
    // The drawings a crash left come first: a picture named on the command
    // line then asks before it replaces one that came back.
    QTimer::singleShot(0, &window, [&window, file] {
        window.StartRecovery(lanqing::RecoveryFolder());
        if (!file.isEmpty())
            window.OpenAtStart(file);
    });
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const lanqing::CommandLine line = lanqing::ParseCommandLine(args);
    switch (line.mode) {
    case lanqing::CommandLine::Mode::Batch:
        return RunBatch(argc, argv, line.file);
    case lanqing::CommandLine::Mode::Help:
        Print(stdout, lanqing::UsageText());
        return 0;
    case lanqing::CommandLine::Mode::Version:
        Print(stdout, lanqing::VersionText());
        return 0;
    case lanqing::CommandLine::Mode::ListTools: {
        // The tooltips and the figure table need no screen.
        QCoreApplication app(argc, argv);
        Print(stdout, lanqing::ToolListText());
        return 0;
    }
    case lanqing::CommandLine::Mode::Error:
        Print(stderr,
              QStringLiteral("lanqing: %1 (lanqing --help lists the options)\n").arg(line.message));
        return 2;
    case lanqing::CommandLine::Mode::Window:
        return RunWindow(argc, argv, line.file);
    }
    return 0;
}
