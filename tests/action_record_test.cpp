#include "batch/batch.h"
#include "batch/replay.h"
#include "history/record_snapshot.h"
#include "random_session.h"
#include "test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lanqing;
using namespace lanqing::test;

namespace {

using Kind = ActionRecord::Entry::Kind;

// The record of `runner` replayed on a fresh editor, entry by entry.
QImage Replayed(BatchRunner& runner, QString* error)
{
    BatchRunner replay(true);
    if (!ReplayEntries(runner.editor().Record().Entries(), replay, error))
        return QImage();
    return replay.editor().CanvasImage();
}

// The record written as a script and run as the batch mode runs a file.
QImage ScriptReplayed(BatchRunner& runner, QString* error)
{
    BatchRunner replay(true);
    if (!replay.RunScript(runner.editor().Record().ScriptText(), QStringLiteral("record"), error))
        return QImage();
    return replay.editor().CanvasImage();
}

int Count(ActionRecord& record, Kind kind)
{
    int n = 0;
    for (const ActionRecord::Entry& e : record.Entries())
        n += e.kind == kind;
    return n;
}

} // namespace

// Long random sessions, with and without the record starting afresh from
// snapshots along the way: the replay gives the canvas pixel for pixel.
TEST(ActionRecord, RandomSessionsReplayExactly)
{
    struct Case
    {
        unsigned seed;
        qint64 restartBytes; // small: snapshots all along the session
    };
    const Case cases[] = {{1, ActionRecord::kRestartBytes},
                          {2, ActionRecord::kRestartBytes},
                          {3, ActionRecord::kRestartBytes},
                          {4, 6000},
                          {5, 6000},
                          {6, 20000}};
    for (const Case& c : cases) {
        BatchRunner runner;
        runner.editor().Record().SetRestartBytes(c.restartBytes);
        RandomSession(runner, c.seed).Run(400);
        ActionRecord& record = runner.editor().Record();
        ASSERT_TRUE(record.Usable()) << "seed " << c.seed << ": " << record.Problem().toStdString();
        if (c.restartBytes < ActionRecord::kRestartBytes) {
            EXPECT_GT(record.Bytes(), record.Growth()) << "seed " << c.seed << ": no snapshot";
        }
        QString error;
        EXPECT_TRUE(SamePixels(Replayed(runner, &error), runner.editor().CanvasImage()))
            << "seed " << c.seed << " " << error.toStdString();
        EXPECT_TRUE(SamePixels(ScriptReplayed(runner, &error), runner.editor().CanvasImage()))
            << "seed " << c.seed << " " << error.toStdString();
    }
}

// Only the last move of a figure's drag counts; freehand and eraser keep
// their whole path.
TEST(ActionRecord, DragsKeepThePathOnlyWhereTheFigureDependsOnIt)
{
    struct Case
    {
        int tool;
        int moves;
    };
    for (const Case c : {Case{7, 1}, Case{21, 1}, Case{kFreehandTool, 30}, Case{kEraserTool, 30}}) {
        BatchRunner runner;
        Editor& e = runner.editor();
        e.ChooseTool(c.tool);
        e.Press(MouseButton::Left, 10, 10);
        for (int i = 1; i <= 30; ++i)
            e.Move(10.0f + 5 * i, 10.0f + 3 * i);
        e.Release(MouseButton::Left, 160, 100);
        EXPECT_EQ(Count(e.Record(), Kind::Move), c.moves) << c.tool;
        QString error;
        EXPECT_TRUE(SamePixels(Replayed(runner, &error), e.CanvasImage())) << c.tool;
    }
}

// A picture this editor copied is pasted again from the replay's own
// clipboard; a picture from another program travels with the record.
TEST(ActionRecord, PastesCarryOnlyPicturesFromOutside)
{
    BatchRunner runner;
    Editor& e = runner.editor();
    e.ChooseTool(7);
    e.Drag({10, 10}, {60, 40});
    e.ChooseTool(kSelectionTool);
    e.Drag({5, 5}, {70, 50});
    e.Copy();
    e.Paste();
    EXPECT_EQ(Count(e.Record(), Kind::Picture), 0);
    QImage outside(30, 20, QImage::Format_RGB32);
    outside.fill(Qt::blue);
    e.PutOnClipboard(outside);
    e.Paste();
    EXPECT_EQ(Count(e.Record(), Kind::Picture), 1);
    EXPECT_TRUE(e.Record().CarriesPictures());
    QString error;
    EXPECT_TRUE(SamePixels(Replayed(runner, &error), e.CanvasImage())) << error.toStdString();
}

// A long freehand session: the record starts afresh from a snapshot when it
// grows past its size, or gives up past four times that within one drag and
// starts afresh at the release; either way it stays small and exact.
TEST(ActionRecord, LongFreehandSessionsStayBounded)
{
    for (int strokes : {40, 1}) {
        BatchRunner runner;
        Editor& e = runner.editor();
        e.Record().SetRestartBytes(20000);
        e.ChooseTool(kFreehandTool);
        const int moves = 4000 / strokes;
        for (int s = 0; s < strokes; ++s) {
            e.Press(MouseButton::Left, 5, float(s % 200));
            for (int i = 0; i < moves; ++i)
                e.Move(float(i % 590), float((s + i / 7) % 210));
            e.Release(MouseButton::Left, 5, 5);
            EXPECT_LE(e.Record().Growth(), 4 * 20000) << strokes;
        }
        EXPECT_TRUE(e.Record().Usable()) << strokes;
        QString error;
        EXPECT_TRUE(SamePixels(Replayed(runner, &error), e.CanvasImage())) << error.toStdString();
    }
}

// The snapshot brings a fresh editor to the state that decides what later
// actions draw: here the undo picture, a hidden text window with its entry,
// a nudged block, the pen and Ctrl held.
TEST(ActionRecord, SnapshotsGiveTheStateThatLaterActionsDrawFrom)
{
    BatchRunner runner;
    Editor& e = runner.editor();
    e.ChooseLineStyle(5);
    // The text window starts at the font dialog's size, then takes another.
    CanvasFont font = e.ws().canvas.Font;
    font.Size = 20;
    e.ChooseFont(font, 0x00C00000);
    e.ChooseTool(kTextTool);
    e.Press(MouseButton::Left, 20, 20);
    e.TextSize(QStringLiteral("14"));
    e.TextEntry(QStringLiteral("v #1"));
    e.TextOk();
    e.ChooseTool(kSelectionTool);
    e.Drag({10, 10}, {80, 50});
    e.KeyUp(Key::Right);
    e.ChooseTool(9);
    e.Drag({100, 100}, {140, 130});
    e.Undo();
    e.Drag({150, 100}, {190, 130});
    e.KeyDown(Key::Ctrl);
    // A window's view at 800 %: its commands follow the zoom, the drawing does not.
    e.ZoomChanged(true, false, true);
    const std::optional<std::vector<ActionRecord::Entry>> snapshot =
        SnapshotOf(e.ws(), ScriptReplayers());
    ASSERT_TRUE(snapshot);

    BatchRunner copy(true);
    QString error;
    ASSERT_TRUE(ReplayEntries(*snapshot, copy, &error)) << error.toStdString();
    EXPECT_TRUE(SameDrawingState(e.ws(), copy.editor().ws()));
    // What the two do next comes out alike: undo, then text again, a paste
    // and a delete that goes by the nudged block.
    for (Editor* x : {&e, &copy.editor()}) {
        x->Undo();
        x->Redo();
        x->ChooseTool(kTextTool);
        x->Press(MouseButton::Left, 200, 60);
        x->TextOk();
        QImage p(20, 20, QImage::Format_RGB32);
        p.fill(Qt::red);
        x->PutOnClipboard(p);
        x->Paste();
        x->Delete();
        // A window made afresh starts at the font dialog's size.
        x->ChooseTool(kTextTool);
        x->Press(MouseButton::Left, 300, 60);
        x->TextCancel();
        x->ChooseTool(7);
        x->ChooseTool(kTextTool);
        x->Press(MouseButton::Left, 300, 60);
        x->TextEntry(QStringLiteral("Ek"));
        x->TextOk();
    }
    EXPECT_EQ(e.ws().canvas.Font.Size, 20);
    EXPECT_TRUE(SamePixels(copy.editor().CanvasImage(), e.CanvasImage()));
}

TEST(ActionRecord, SnapshotsWaitForAQuietMoment)
{
    BatchRunner runner;
    Editor& e = runner.editor();
    e.ChooseTool(kSelectionTool);
    e.Drag({10, 10}, {80, 50});
    EXPECT_FALSE(SnapshotOf(e.ws(), ScriptReplayers())) << "a selection is shown";
    e.ChooseTool(7);
    e.Press(MouseButton::Left, 10, 10);
    EXPECT_FALSE(SnapshotOf(e.ws(), ScriptReplayers())) << "a drag is going on";
    e.Release(MouseButton::Left, 50, 50);
    EXPECT_TRUE(SnapshotOf(e.ws(), ScriptReplayers()));
}

// Coordinates read back as exactly the same floats; texts that a script
// line cannot carry as they are go encoded.
TEST(ActionRecord, ScriptWordsReadBackExactly)
{
    for (float v : {0.0f, 12.0f, -3.5f, 0.1f, 1e-7f, 123456.789f, 3.4e38f}) {
        bool ok = false;
        EXPECT_EQ(static_cast<float>(ActionRecord::Number(v).toDouble(&ok)), v);
        EXPECT_TRUE(ok);
    }
    for (const char* text : {"F=ma", "a # b", "100%", " 30° ", "甲\t乙", "%23"}) {
        const QString t = QString::fromUtf8(text);
        const QString encoded = ActionRecord::EncodeText(t);
        EXPECT_TRUE(ActionRecord::PlainText(encoded)) << text;
        EXPECT_EQ(ActionRecord::DecodeText(encoded), t) << text;
    }
    CanvasFont font;
    font.Name = QStringLiteral("Noto Sans CJK SC");
    font.Size = 6.5;
    font.Italic = font.Underline = true;
    const QString line = ActionRecord::FontLine(font, 0x00FF8000);
    CanvasFont read;
    Colour colour = 0;
    ASSERT_TRUE(ActionRecord::ReadFont(line.mid(5), &read, &colour)) << line.toStdString();
    EXPECT_EQ(read.Name, font.Name);
    EXPECT_EQ(read.Size, 6.5);
    EXPECT_TRUE(read.Italic && read.Underline && !read.Bold);
    EXPECT_EQ(colour, 0x00FF8000u);
}

// The batch mode writes its own record: running the written script draws
// the same picture.
TEST(ActionRecord, BatchSaveScriptWritesWhatTheRunDrew)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("drawing.txt"));
    BatchRunner runner;
    QString error;
    const QString text =
        QStringLiteral("tool 4\npress 10 10\nmove 30 40\nmove 60 20\nrelease 60 20\n"
                       "font 14 0x0000FF b WenQuanYi Zen Hei\nlabel 100 50 F=ma\n"
                       "palette 2\ntool 121\ndrag 200 30 300 120\n"
                       "save-script %1\n")
            .arg(script);
    ASSERT_TRUE(runner.RunScript(text, QStringLiteral("t"), &error)) << error.toStdString();
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    BatchRunner replay(true);
    ASSERT_TRUE(replay.RunScript(QString::fromUtf8(file.readAll()), script, &error))
        << error.toStdString();
    EXPECT_TRUE(SamePixels(replay.editor().CanvasImage(), runner.editor().CanvasImage()));
}
