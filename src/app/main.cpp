#include "app/first_window.h"
#include "batch/batch.h"

#include <QApplication>
#include <QGuiApplication>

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
    lanqing::FirstWindow window;
    window.show();
    return app.exec();
}
