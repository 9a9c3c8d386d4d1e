// A change of a step in the middle of a long drawing beside the budget of
// "shown at once" (100 ms) and beside one whole-canvas copy: the replay starts
// at the changed step, on the canvas the history's pictures give back.
#include "goals.h"

#include "batch/batch.h"
#include "figures/figure.h"

#include <cstdlib>
#include <memory>

namespace lanqing::goals {

namespace {

constexpr int kSteps = 500;

// 500 figures of every palette at places of a fixed pseudo-random walk over
// a 1920 x 1080 canvas: each figure one step.
std::unique_ptr<BatchRunner> LongDrawing()
{
    unsigned seed = 22;
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % unsigned(n));
    };
    const auto figures = AllFigures();
    QString s = QStringLiteral("canvas 1920 1080\n");
    for (int figure = 0; figure < kSteps;) {
        const FigureEntry& f = figures[size_t(next(int(figures.size())))];
        if (f.tool == kSelectionTool)
            continue;
        const int x = next(1800), y = next(1000);
        s += QStringLiteral("tool %1\ndrag %2 %3 %4 %5\n")
                 .arg(f.tool)
                 .arg(x)
                 .arg(y)
                 .arg(x + 30 + next(90))
                 .arg(y + 20 + next(70));
        ++figure;
    }
    auto r = std::make_unique<BatchRunner>();
    QString error;
    if (!r->RunScript(s, QStringLiteral("long"), &error))
        std::abort();
    return r;
}

// Each iteration moves the middle step's figure by a pixel and back with
// Undo (the change of a step is one step).
void ChangeMiddleStep(benchmark::State& st)
{
    const std::unique_ptr<BatchRunner> r = LongDrawing();
    Editor& e = r->editor();
    const std::size_t middle = e.History().Position() / 2;
    StepFacts f = ReadStep(*e.History().Steps()[middle].script);
    StepChange change;
    change.press = f.press + QPointF(1, 0);
    change.release = f.release + QPointF(1, 0);
    for (auto _ : st) {
        QString error;
        if (!e.ChangeStep(middle, change, &error) || !e.Undo())
            st.SkipWithError("the change of the middle step failed");
    }
}

void CanvasCopy(benchmark::State& st)
{
    Canvas canvas(1920, 1080);
    canvas.FilledBox({100, 100}, {1500, 900});
    const QImage backup = canvas.Image().copy();
    for (auto _ : st) {
        canvas.RestoreRegion(backup, canvas.Image().rect());
        benchmark::ClobberMemory();
    }
}

const bool kRows[] = {
    AddRow({"change of step 250 of 500 on 1920x1080, with its Undo / 100 ms",
            ChangeMiddleStep,
            {},
            0.1,
            1.0}),
    AddRow({"change of step 250 of 500 on 1920x1080, with its Undo / whole-canvas copy",
            ChangeMiddleStep, CanvasCopy, 0, 0}),
};

} // namespace

} // namespace lanqing::goals
