#include "app/main_window.h"
#include "batch/batch.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void PrintUsage()
{
    std::fprintf(stderr, "usage: lanqing [--batch SCRIPT]\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--batch") == 0) {
        if (argc != 3) {
            PrintUsage();
            return 2;
        }
        // The batch mode needs no screen: fonts and images only.
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        QGuiApplication app(argc, argv);
        return lanqing::RunBatchFile(QString::fromLocal8Bit(argv[2]));
    }
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintUsage();
        return 0;
    }
    QApplication app(argc, argv);
    // The whole interface is in Chinese, the platform's dialogs included.
    QTranslator qtTranslations;
    if (qtTranslations.load(QStringLiteral("qtbase_zh_CN"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTranslations);
    // This face holds every symbol the program shows.
    app.setFont(QFont(QStringLiteral("WenQuanYi Zen Hei"), 9));
    lanqing::ImageDraw window;
    window.show();
    return app.exec();
}
