/*
 * Kills drawing programs at random moments and checks what the next start recovers. RunAndKill
 * starts up to three peer programs side by side, each given a seed and its own recovery folder;
 * each prints a step count whenever a step is committed, and the test clocks each report until it
 * sends a SIGKILL 2.3 to 3.3 s after the first one. CheckRecovered then offers the recovery file
 * to a fresh editor, which must ask once and come back changed, and replays the seed's steps until
 * the canvas matches. For seed 1000 the recovery file's script is also drawn by --batch and must
 * give the same pixels.
 */
#include "batch/batch.h"
#include "batch/drawing_files.h"
#include "crash_steps.h"
#include "recovery/journal.h"
#include "recovery/recovery_file.h"
#include "recovery/recovery_offer.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// A drawing program killed at a random moment, and when each of its steps
// was committed (by the test's clock).
struct Killed
{
    unsigned seed = 0;
    QTemporaryDir state;
    // Initialised from state, which is declared above it and so already exists.
    QString folder = state.filePath(QStringLiteral("recovery"));
    QProcess process;
    std::map<int, qint64> committed; // step count -> when it was reported
    qint64 killAt = -1;
    // Output read so far that has not yet ended with a newline.
    QByteArray pending;
};

// Runs the programs side by side, each killed (SIGKILL) 2.3 to 3.3 s after
// its first step.
void RunAndKill(std::vector<std::unique_ptr<Killed>>& runs, std::mt19937& rng)
{
    QElapsedTimer clock;
    clock.start();
    for (auto& run : runs) {
        run->process.start(QStringLiteral(LANQING_DRAWING_PEER),
                           {QString::number(run->seed), run->folder});
        ASSERT_TRUE(run->process.waitForStarted());
    }
    const auto alive = [&runs] {
        for (auto& run : runs)
            if (run->process.state() != QProcess::NotRunning)
                return true;
        return false;
    };
    // 20 s caps the whole group, whether or not every program has been killed.
    while (alive() && clock.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        for (auto& run : runs) {
            run->process.waitForReadyRead(1);
            run->pending += run->process.readAllStandardOutput();
            // Each complete line is a step count; a partial line stays pending until its newline
            // arrives.
            for (qsizetype end; (end = run->pending.indexOf('\n')) >= 0;) {
                run->committed[run->pending.left(end).toInt()] = clock.elapsed();
                run->pending.remove(0, end + 1);
            }
            // The kill time is drawn once, at the first report, from the shared generator, so the
            // delays repeat from run to run.
            if (run->killAt < 0 && !run->committed.empty())
                run->killAt = clock.elapsed() + std::uniform_int_distribution<int>(2300, 3300)(rng);
            if (run->killAt >= 0 && clock.elapsed() >= run->killAt &&
                run->process.state() != QProcess::NotRunning) {
                run->process.kill();
                run->process.waitForFinished();
            }
        }
    }
}

// The answer "恢复" to every question, counting them.
struct RecoverAll : ScriptedQuestions
{
    int asked = 0;
    RecoveryAnswer AskRecover(const QDateTime&) override
    {
        ++asked;
        return RecoveryAnswer::Recover;
    }
};

// The canvas `lanqing --batch` draws from the whole part of a recovery file.
QImage BatchReplay(const QString& file, const QString& out)
{
    QFile in(file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QFile script(out + QStringLiteral(".txt"));
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    // Only the whole part of the file is used, and a save of the canvas to out is appended to the
    // script.
    script.write(ReadRecoveryText(in.readAll()).script + "save " + out.toUtf8() + '\n');
    script.close();
    QProcess p;
    p.start(QStringLiteral(LANQING_BINARY), {QStringLiteral("--batch"), script.fileName()});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QImage(out);
}

// What the next start brings back is a state the program had reached, no
// earlier than the last step committed at least 2 s before the kill.
void CheckRecovered(Killed& run, bool viaBatch)
{
    const auto first = run.committed.begin();
    ASSERT_NE(first, run.committed.end()) << "seed " << run.seed << " drew nothing";
    int last = 0, settled = 0;
    // Example: reports of 1 at 100 ms, 5 at 1500 ms and 9 at 3000 ms with a kill at 3200 ms give
    // last = 9 and settled = 1.
    for (const auto& [count, when] : run.committed) {
        if (when <= run.killAt)
            last = count;
        if (when <= run.killAt - 2000)
            settled = count;
    }
    ASSERT_GT(settled, 0) << "seed " << run.seed;
    const QStringList files = QDir(run.folder).entryList({QStringLiteral("*.lqs")}, QDir::Files);
    // A killed run must leave exactly one recovery file.
    ASSERT_EQ(files.size(), 1) << "seed " << run.seed;
    QTemporaryDir keep;
    QImage batch;
    if (viaBatch)
        batch = BatchReplay(QDir(run.folder).filePath(files.front()),
                            keep.filePath(QStringLiteral("batch.png")));

    BatchRunner next;
    RecoverAll questions;
    next.editor().SetQuestions(&questions);
    // The new journal writes to its own folder, apart from the files being recovered.
    RecoveryJournal journal(next.editor(), keep.filePath(QStringLiteral("own")));
    OfferRecovery(run.folder, next.editor(), questions, ScriptDrawings(), journal);
    EXPECT_EQ(questions.asked, 1) << "seed " << run.seed;
    EXPECT_TRUE(next.editor().ws().state.ImageChanged);
    const QImage recovered = next.editor().CanvasImage().copy();
    if (viaBatch) {
        EXPECT_TRUE(SamePixels(batch.convertToFormat(recovered.format()), recovered));
    }

    // One step beyond the last report is generated, since a step may have been committed without
    // its count being read before the kill.
    const QStringList steps = CrashSteps(run.seed, last + 1);
    BatchRunner replay;
    int reached = -1;
    // States before settled are never accepted, and the search stops at the first match.
    for (int n = 0; n <= last + 1 && reached < 0; ++n) {
        if (n > 0)
            RunCrashStep(replay, steps[n - 1]);
        if (n >= settled && SamePixels(replay.editor().CanvasImage(), recovered))
            reached = n;
    }
    EXPECT_GE(reached, settled) << "seed " << run.seed << ": steps " << settled << " to "
                                << last + 1 << " committed, none came back";
}

} // namespace

// Three programs by default (a few seconds); LANQING_CRASH_SEEDS=N kills N,
// three at a time.
TEST(Crash, TheNextStartRestoresTheDrawingAsItWasTwoSecondsBeforeAKill)
{
    // Never fewer than three; each group of three runs side by side, and the last group may be
    // smaller.
    const int seeds = std::max(3, qEnvironmentVariableIntValue("LANQING_CRASH_SEEDS"));
    // A fixed seed, so kill delays repeat; each program's steps follow from its own seed.
    std::mt19937 rng(20261213);
    for (int from = 0; from < seeds; from += 3) {
        std::vector<std::unique_ptr<Killed>> runs;
        for (int i = from; i < std::min(seeds, from + 3); ++i) {
            runs.push_back(std::make_unique<Killed>());
            runs.back()->seed = 1000u + unsigned(i);
        }
        RunAndKill(runs, rng);
        for (auto& run : runs)
            CheckRecovered(*run, run->seed == 1000u);
    }
}
