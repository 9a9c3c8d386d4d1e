// Keeping the recovery file up to date beside what it rides on: the window's
// thread's share of the journal for one committed step, in a session of
// 10 000 steps, beside one interactive drag (a press, 20 pointer moves and a
// release of a figure). Both are timed as this thread's CPU time: the text,
// the writes and the syncs happen on the writer's thread, which the window
// never waits for.
#include "goals.h"

#include "batch/batch.h"
#include "editor/editor.h"
#include "recovery/journal.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace lanqing::goals {

namespace {

constexpr int kSessionSteps = 10000;
constexpr int kMoves = 20;

double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void Drag(Editor& e, int step)
{
    const float x = float(20 + step % 500), y = float(20 + (step / 7) % 400);
    e.Press(MouseButton::Left, x, y);
    for (int i = 1; i <= kMoves; ++i)
        e.Move(x + float(10 * i), y + float(5 * i));
    e.Release(MouseButton::Left, x + float(10 * kMoves), y + float(5 * kMoves));
}

std::unique_ptr<BatchRunner> Canvas800()
{
    auto r = std::make_unique<BatchRunner>();
    QString error;
    if (!r->RunScript(QStringLiteral("canvas 800 600\ntool 9\n"), QStringLiteral("drags"), &error))
        std::abort();
    return r;
}

// A window's editor and its journal, kept for the whole run: each
// repetition adds a session of 10 000 steps.
struct Session
{
    QTemporaryDir dir;
    std::unique_ptr<BatchRunner> runner = Canvas800();
    RecoveryJournal journal{runner->editor(), dir.filePath(QStringLiteral("recovery"))};
    int steps = 0;
};

// The journal's work on the window's thread for one step: its glance at the
// editor after each update the drag makes (the press and the moves while
// the drag is under way, the release once it is committed), then handing
// over what the record gained, as its timer does. The drag is not timed.
void JournalStep(benchmark::State& st)
{
    static Session session;
    Editor& e = session.runner->editor();
    RecoveryJournal& journal = session.journal;
    // Reading this thread's clock is a system call: what two readings cost
    // is taken off each step's time.
    double clockCost = 1;
    for (int i = 0; i < 1000; ++i) {
        const double start = ThreadSeconds();
        clockCost = std::min(clockCost, ThreadSeconds() - start);
    }
    // The journal is called here exactly where the editor would call it.
    e.blockSignals(true);
    for (auto _ : st) {
        const int step = session.steps++;
        const float x = float(20 + step % 500), y = float(20 + (step / 7) % 400);
        e.Press(MouseButton::Left, x, y);
        // The glances while the drag is under way (after the press and each
        // move) find the same busy editor each time.
        double start = ThreadSeconds();
        for (int i = 0; i <= kMoves; ++i)
            journal.Noticed();
        double spent = ThreadSeconds() - start;
        for (int i = 1; i <= kMoves; ++i)
            e.Move(x + float(10 * i), y + float(5 * i));
        e.Release(MouseButton::Left, x + float(10 * kMoves), y + float(5 * kMoves));
        start = ThreadSeconds();
        journal.Noticed();
        journal.Update();
        spent += ThreadSeconds() - start;
        st.SetIterationTime(std::max(0.0, spent - 2 * clockCost));
    }
    e.blockSignals(false);
    journal.Settle();
}

void InteractiveDrag(benchmark::State& st)
{
    const std::unique_ptr<BatchRunner> r = Canvas800();
    int step = 0;
    for (auto _ : st) {
        const double start = ThreadSeconds();
        Drag(r->editor(), step++);
        st.SetIterationTime(ThreadSeconds() - start);
    }
}

const bool kRows[] = {
    AddRow({"recovery file kept up to date, per step of a 10000-step session / one drag",
            JournalStep, InteractiveDrag, 0, 0.01, true, kSessionSteps}),
};

} // namespace

} // namespace lanqing::goals
