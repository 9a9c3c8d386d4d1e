/*
 * Tests changing and removing history steps, through the script lines edit-step and delete-step
 * and through Editor calls. A changed drawing must match the same drawing scripted directly,
 * including after undo, redo, replaying the record and a scaled export. Changes that do not fit a
 * step must stop the run with a reason. The tests also check the row text of each kind of step,
 * the locks that keep a step from being replayed, and StepAt's pixel lookup. RunSteps runs a
 * script and returns its error text, Drawn renders a script on a fresh runner, and Row reads one
 * step's row text.
 */
#include "batch/batch.h"
#include "batch/replay.h"
#include "editor/editor.h"
#include "figures/figure.h"
#include "history/scaled_export.h"
#include "interaction/tool_catalog.h"
#include "random_session.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// An empty result means the run succeeded. A failure with no message becomes "failed", so callers
// can compare against QString() and never mistake a silent failure for success.
QString RunSteps(BatchRunner& runner, const QString& script)
{
    QString error;
    if (!runner.RunScript(script, QStringLiteral("steps"), &error))
        return error.isEmpty() ? QStringLiteral("failed") : error;
    return {};
}

// The image is copied because the runner dies at return.
QImage Drawn(const QString& script)
{
    BatchRunner runner;
    const QString error = RunSteps(runner, script);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return runner.editor().CanvasImage().copy();
}

// i is 0-based, and the step must have a script: the pointer is dereferenced unchecked.
QString Row(const Editor& e, std::size_t i)
{
    return StepRowText(*e.History().Steps()[i].script);
}

// An incline, a spring of 5 turns and a box filled afterwards.
const QString kDrawing = QStringLiteral("tool 21\ndrag 120 80 260 190\n"
                                        "tool 38\npicker 5\ndrag 300 40 340 200\n"
                                        "tool 7\ndrag 400 60 500 160\n"
                                        "fill-style 5\ntool 24\ndrag 450 110 450 110\n");

} // namespace

TEST(Steps, ChangedAndRemovedStepsGiveTheDrawingDrawnThatWay)
{
    BatchRunner runner;
    ASSERT_EQ(RunSteps(runner, kDrawing), QString());
    const QImage before = runner.editor().CanvasImage().copy();
    // Step numbers in scripts are 1-based. "edit-step 2" changes the tool 38 drag from 5 to 9, and
    // "delete-step 1" removes the first drawing.
    ASSERT_EQ(RunSteps(runner, QStringLiteral("edit-step 2 picker 9\ndelete-step 1\n")), QString());
    const QImage direct = Drawn(QStringLiteral("tool 38\npicker 9\ndrag 300 40 340 200\n"
                                               "tool 7\ndrag 400 60 500 160\n"
                                               "fill-style 5\ntool 24\ndrag 450 110 450 110\n"));
    EXPECT_TRUE(runner.editor().CanvasImage() == direct);
    // This proves the edits changed the picture, so the equality above is not trivially true.
    EXPECT_FALSE(before == direct);
    // The record replays the changes exactly.
    const QString record = runner.editor().Record().ScriptText();
    // The record keeps the edit line itself, and replaying the record reproduces the edited
    // picture.
    EXPECT_TRUE(record.contains(QStringLiteral("edit-step 2 picker 9")));
    EXPECT_TRUE(Drawn(record) == direct);
    // Each change is one step: two Undos bring the first drawing back.
    ASSERT_EQ(RunSteps(runner, QStringLiteral("undo\nundo\n")), QString());
    EXPECT_TRUE(runner.editor().CanvasImage() == before);
    // After the two Undos, row 0 shows the first drawing again.
    EXPECT_EQ(Row(runner.editor(), 0), QStringLiteral("画斜面体 (120, 80)–(260, 190)"));
    ASSERT_EQ(RunSteps(runner, QStringLiteral("redo\nredo\n")), QString());
    EXPECT_TRUE(runner.editor().CanvasImage() == direct);
    // After Redo the first drawing is gone, so the tool 38 step is row 0. The deletion itself is
    // kept as its own row, at index 3.
    EXPECT_EQ(Row(runner.editor(), 0), QStringLiteral("画折线弹簧 (300, 40)–(340, 200)"));
    EXPECT_EQ(Row(runner.editor(), 3), QStringLiteral("删除第 1 步"));
}

TEST(Steps, EachChangeOfTheBatchGivesTheDirectDrawing)
{
    struct Case
    {
        const char* edit;
        // Each expected script is kDrawing with the tool 38 drag line swapped for this text. The
        // line-style and colour cases set 4 and 0x000000 back after the drag, because an edit
        // changes only its own step and later steps still draw as before.
        const char* direct; // replaces the spring's drag line
    };
    const Case cases[] = {
        {"edit-step 2 drag 310 30 350 210", "drag 310 30 350 210"},
        {"edit-step 2 line-style 6", "line-style 6\ndrag 300 40 340 200\nline-style 4"},
        {"edit-step 2 color 0x0000FF", "color 0x0000FF\ndrag 300 40 340 200\ncolor 0x000000"},
        {"edit-step 4 drag 20 20 20 20", "drag 300 40 340 200"},
    };
    for (const Case& c : cases) {
        BatchRunner runner;
        // kDrawing ends in a newline, so the edit becomes a line of its own.
        ASSERT_EQ(RunSteps(runner, kDrawing + c.edit), QString()) << c.edit;
        QString direct = kDrawing;
        direct.replace(QStringLiteral("drag 300 40 340 200"), QString::fromUtf8(c.direct));
        // The step 4 case leaves the spring's drag as it was and instead moves the fill click from
        // (450, 110) to (20, 20).
        if (QByteArray(c.edit).startsWith("edit-step 4"))
            direct.replace(QStringLiteral("drag 450 110 450 110"),
                           QStringLiteral("drag 20 20 20 20"));
        EXPECT_TRUE(runner.editor().CanvasImage() == Drawn(direct)) << c.edit;
    }
}

TEST(Steps, ChangesThatDoNotFitTheStepStopTheRunWithTheReason)
{
    struct Case
    {
        const char* line;
        const char* says;
    };
    // kDrawing has four steps, so step 9 is out of the range 1-4 and step 0 is not a step number.
    // Step 3 is the plain box drag, step 1 writes no text, and "turns" is not a change edit-step
    // knows.
    const Case cases[] = {
        {"edit-step 3 picker 4", "takes no counts"},
        {"edit-step 1 text-entry F", "writes no text"},
        {"edit-step 9 picker 4", "needs a step number 1-4"},
        {"edit-step 2 turns 9", "is no change of a step"},
        {"delete-step 0", "needs a step number"},
    };
    for (const Case& c : cases) {
        BatchRunner runner;
        const QString error = RunSteps(runner, kDrawing + c.line);
        EXPECT_TRUE(error.contains(QLatin1StringView(c.says))) << error.toStdString();
    }
    // A step Undo took back is no part of the picture.
    BatchRunner runner;
    // After the Undo, step 4 no longer counts as part of the picture, so deleting it must fail
    // with an error that mentions "撤销".
    const QString error = RunSteps(runner, kDrawing + "undo\ndelete-step 4");
    EXPECT_TRUE(error.contains(QStringLiteral("撤销"))) << error.toStdString();
}

// Changing a step into itself replays everything after it: the picture and
// the record must come out as they were, whatever the session did.
TEST(Steps, ASameChangeOfAnyStepOfRandomSessionsLeavesThePicture)
{
    int changed = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        BatchRunner runner;
        RandomSession(runner, seed).Run(160);
        Editor& e = runner.editor();
        // A drag the session left open is ended with a release at (5, 5), so the picture and
        // history are settled before the comparison.
        if (e.ws().state.IsDrawing)
            e.Release(MouseButton::Left, 5, 5);
        if (e.ws().state.BlockDragging)
            continue; // a paste held under a drag the session broke off: not replayed alike yet
        // An open text window is accepted first, so its text is a finished step and not still
        // pending.
        if (e.ws().text.Window == TextWindowState::Shown)
            e.TextOk();
        const QImage before = e.CanvasImage().copy();
        // Only steps below Position are tried, since those above it were undone. Every third one
        // is tried, and the first that can be changed ends the search for that seed.
        for (std::size_t i = 0; i < e.History().Position(); i += 3) {
            const StepScript* s = e.History().Steps()[i].script.get();
            // Steps with no script, or with a lock, cannot be replayed, so changing them is not
            // tried.
            if (!s || !e.StepLock(i).isEmpty())
                continue;
            const StepFacts f = ReadStep(*s);
            if ((f.action != StepFacts::Action::Drag && f.action != StepFacts::Action::Click) ||
                f.tool == kFreehandTool || f.tool == kEraserTool || f.tool == kSelectionTool)
                continue;
            // Only press and release are set, each to the step's own value, so the change turns
            // the step into itself and the replay must leave the picture exactly as it was.
            StepChange same;
            same.press = f.press;
            same.release = f.release;
            QString error;
            ASSERT_TRUE(e.ChangeStep(i, same, &error)) << seed << ": " << error.toStdString();
            ASSERT_TRUE(e.CanvasImage() == before) << "seed " << seed << " step " << i + 1;
            ++changed;
            break;
        }
        if (e.Record().Usable()) {
            EXPECT_TRUE(Drawn(e.Record().ScriptText()) == e.CanvasImage()) << seed;
        }
    }
    // At least 7 of the 12 seeds must have had a step that could be changed.
    EXPECT_GT(changed, 6);
}

TEST(Steps, RowsNameEveryToolAsItsTooltipSays)
{
    // The tools are the eraser, freehand drawing and every figure except selection and fill, each
    // dragged over the same rectangle.
    std::vector<int> tools = {kEraserTool, kFreehandTool};
    for (const FigureEntry& f : AllFigures())
        if (f.tool != kSelectionTool && f.tool != kFillTool)
            tools.push_back(f.tool);
    for (int tool : tools) {
        Editor e;
        e.SetReplayers(&ScriptReplayers());
        e.ChooseTool(7); // something for the eraser to take away
        e.Drag({120, 70}, {180, 140});
        e.ChooseTool(tool);
        e.Drag({100, 60}, {200, 150});
        // Both drags must have made a step each, so row 1 belongs to the tool under test.
        ASSERT_EQ(e.History().Position(), 2u) << tool;
        QString name = ToolTooltip(tool);
        // The name is the tooltip up to its first full-width comma '，', or the whole tooltip if it
        // has none. For example, "A，B" gives "A".
        name = name.left(name.indexOf(u'，') < 0 ? name.size() : name.indexOf(u'，'));
        EXPECT_EQ(Row(e, 1), name + QStringLiteral(" (100, 60)–(200, 150)")) << tool;
    }
}

TEST(Steps, RowsOfFillsTextsAndBlocks)
{
    BatchRunner runner;
    ASSERT_EQ(RunSteps(runner, QStringLiteral("tool 7\ndrag 20 20 120 100\nfill-style 5\n"
                                              "tool 24\ndrag 50 50 50 50\n"
                                              "tool 3\npress 300 140\ntext-entry F₁\ntext-ok\n"
                                              "tool 1\ndrag 10 10 130 110\n"
                                              "block-press 60 60\nblock-release 100 72\n"
                                              "key Right\nkey Right\nflip-h\ncw30\ndelete\n")),
              QString());
    const Editor& e = runner.editor();
    // The selection drag makes no row: nine actions give eight rows. The block moved from (60, 60)
    // to (100, 72) gives (40, 12). The two Right keys merge into one nudge row, (2, 0).
    const QStringList rows = {
        "画矩形 (20, 20)–(120, 100)", "填充 (50, 50)", "文字 “F₁”", "平移选区 → (40, 12)",
        "微移选区 → (2, 0)",          "平翻选区",      "顺转 30°",  "删除选区"};
    ASSERT_EQ(e.History().Position(), std::size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i)
        EXPECT_EQ(Row(e, std::size_t(i)), rows[i]);
}

TEST(Steps, StepsThatCannotBeReplayedSayWhy)
{
    BatchRunner runner;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    Editor& e = runner.editor();
    e.ChooseTool(7);
    e.Drag({10, 10}, {60, 50});
    e.PutOnClipboard(picture);
    e.Paste();
    e.CancelSelection();
    ASSERT_EQ(e.History().Position(), 2u);
    // The plain rectangle can still be replayed, and the pasted picture is locked because its
    // pixels came from the clipboard.
    EXPECT_TRUE(e.StepLock(0).isEmpty()) << e.StepLock(0).toStdString();
    EXPECT_TRUE(e.StepLock(1).contains(QStringLiteral("来自别处")));
    e.ChooseTool(1);
    e.Drag({5, 5}, {70, 60});
    e.Turn(17); // no line of the script says it
    e.CancelSelection();
    ASSERT_EQ(e.History().Position(), 3u);
    EXPECT_TRUE(e.StepLock(2).contains(QStringLiteral("记录不能再现")));
    // The turn by 17 has no script line, so step 3 cannot be replayed. That also locks step 1,
    // because changing it would have to replay every step after it.
    EXPECT_TRUE(e.StepLock(0).contains(QStringLiteral("第 3 步无法重放")));
    QString error;
    // Removing the pasted step fails and reports the same reason as its lock.
    EXPECT_FALSE(e.RemoveStep(1, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("来自别处"))) << error.toStdString();
}

TEST(Steps, TheStepAtAPixelIsTheLastThatChangedIt)
{
    BatchRunner runner;
    ASSERT_EQ(RunSteps(runner, QStringLiteral("tool 7\ndrag 20 20 120 100\n"
                                              "tool 6\ndrag 40 60 200 60\n"
                                              "tool 10\ndrag 300 100 330 100\nundo\n")),
              QString());
    const Editor& e = runner.editor();
    EXPECT_EQ(e.StepAt(20, 40), 0);    // the rectangle's left side
    EXPECT_EQ(e.StepAt(60, 60), 1);    // the line inside it
    EXPECT_EQ(e.StepAt(50, 50), -1);   // inside, untouched
    EXPECT_EQ(e.StepAt(330, 100), -1); // the circle Undo took back
}

// A finer export draws the changed steps finer too, as it draws the
// drawing made that way directly.
TEST(Steps, AFinerExportOfChangedStepsIsTheDirectDrawingsExport)
{
    // The record is rendered at twice the size with the script replayers. Any note would mean a
    // step could not be redrawn at that size, so none may appear.
    auto exported = [](BatchRunner& runner) {
        ScaledPicture out;
        QString error;
        EXPECT_TRUE(RenderScaled(runner.editor().Record(), runner.editor().CanvasImage(), 2,
                                 &ScriptReplayers(), &out, &error))
            << error.toStdString();
        EXPECT_TRUE(out.notes.isEmpty()) << out.notes.join(u' ').toStdString();
        return out.picture;
    };
    BatchRunner changed, direct;
    ASSERT_EQ(RunSteps(changed, kDrawing + "edit-step 2 picker 9\ndelete-step 1\n"), QString());
    ASSERT_EQ(RunSteps(direct, QStringLiteral("tool 38\npicker 9\ndrag 300 40 340 200\n"
                                              "tool 7\ndrag 400 60 500 160\n"
                                              "fill-style 5\ntool 24\ndrag 450 110 450 110\n")),
              QString());
    // The changed history and the direct script must give the same enlarged picture, not only the
    // same canvas.
    EXPECT_TRUE(exported(changed) == exported(direct));
}
