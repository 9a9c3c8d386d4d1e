// A program that draws as a teacher does, for the crash tests:
//   lanqing_drawing_peer SEED FOLDER
// An editor with the window's recovery file, kept in FOLDER, takes the steps
// of CrashSteps(SEED), one every 40 ms, and prints each step's number on a
// line of its own once the step is committed, until it is killed.
#include "crash_steps.h"
#include "recovery/journal.h"

#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

using namespace lanqing;

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QStringList steps =
        test::CrashSteps(unsigned(std::strtoul(argv[1], nullptr, 10)), 100000);
    BatchRunner runner;
    RecoveryJournal journal(runner.editor(), QString::fromLocal8Bit(argv[2]));
    int next = 0;
    QTimer pace;
    QObject::connect(&pace, &QTimer::timeout, [&] {
        if (next == steps.size())
            return;
        test::RunCrashStep(runner, steps[next]);
        std::printf("%d\n", ++next);
        std::fflush(stdout);
    });
    pace.start(40);
    return app.exec();
}
