#pragma once

#include "batch/batch.h"

#include <QString>
#include <QStringList>

#include <random>

namespace lanqing::test {

// The steps a teacher's session of `count` steps takes for `seed`: figure
// drags with now and then another tool or colour, and an Undo. Shared by the
// program that is killed while drawing and by the test that checks what
// came back, which replays them.
inline QStringList CrashSteps(unsigned seed, int count)
{
    std::mt19937 rng(seed);
    const auto pick = [&rng](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    static const int kTools[] = {7, 9, 12, 20, 1};
    QStringList steps;
    for (int i = 0; i < count; ++i) {
        if (i > 2 && pick(0, 9) == 0) {
            steps << QStringLiteral("undo");
            continue;
        }
        QString step;
        if (i == 0 || pick(0, 3) == 0)
            step += QStringLiteral("tool %1\n").arg(kTools[pick(0, 4)]);
        if (pick(0, 4) == 0)
            step += QStringLiteral("color 0x%1\n").arg(pick(0, 0xFFFFFF), 6, 16, QChar(u'0'));
        const int x = pick(0, 400), y = pick(0, 150);
        step += QStringLiteral("drag %1 %2 %3 %4")
                    .arg(x)
                    .arg(y)
                    .arg(x + pick(20, 190))
                    .arg(y + pick(10, 69));
        steps << step;
    }
    return steps;
}

// Runs one step as the batch mode does. A step the state refuses (an Undo
// with nothing left to take back) is passed over, alike in both programs.
inline void RunCrashStep(BatchRunner& runner, const QString& step)
{
    for (const QString& line : step.split(u'\n')) {
        QString error;
        runner.RunLine(line, &error);
    }
}

} // namespace lanqing::test
