#include "batch/batch.h"
#include "editor/editor.h"
#include "figures/figure.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace lanqing;
using namespace lanqing::test;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One change: a rectangle drawn over the box.
void Change(Editor& editor, QRect box)
{
    editor.ChooseTool(7);
    editor.Drag({float(box.left()), float(box.top())}, {float(box.right()), float(box.bottom())});
}

// Each test runs in a directory of its own: the history writes no file there.
class History : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        home_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    }
    void TearDown() override { QDir::setCurrent(home_); }

    void Change(QRect box) { ::Change(editor, box); }
    QImage Canvas() const { return editor.CanvasImage().copy(); }

    QTemporaryDir dir_;
    QString home_;
    Editor editor;
};

} // namespace

TEST_F(History, UndoAndRedoWalkEveryStepAndWriteNoFile)
{
    std::vector<QImage> states{Canvas()};
    for (int i = 0; i < 5; ++i) {
        Change({10 + 30 * i, 10 + 10 * i, 20, 20});
        states.push_back(Canvas());
    }
    ASSERT_FALSE(editor.Redo()) << "nothing to bring back yet";
    for (int i = 5; i > 0; --i) {
        EXPECT_TRUE(editor.ws().commands.Enabled(Command::Undo)) << i;
        ASSERT_TRUE(editor.Undo()) << i;
        EXPECT_TRUE(SamePixels(Canvas(), states[i - 1])) << "back to state " << i - 1;
        EXPECT_TRUE(editor.ws().commands.Enabled(Command::Redo)) << i;
    }
    EXPECT_FALSE(editor.ws().commands.Enabled(Command::Undo)) << "no earlier state";
    EXPECT_FALSE(editor.Undo());
    EXPECT_FALSE(editor.ws().state.ImageChanged) << "back at the start";
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(editor.Redo()) << i;
        EXPECT_TRUE(SamePixels(Canvas(), states[i])) << "forth to state " << i;
        EXPECT_TRUE(editor.ws().state.ImageChanged);
    }
    EXPECT_FALSE(editor.ws().commands.Enabled(Command::Redo)) << "no later state";
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty())
        << "no Undo_Img.tmp or any other file";
}

TEST_F(History, ANewStepDropsWhatRedoCouldBringBack)
{
    Change({10, 10, 30, 30});
    const QImage b = Canvas();
    Change({60, 10, 30, 30});
    editor.Undo();
    editor.Undo();
    Change({100, 50, 20, 20});
    EXPECT_FALSE(editor.ws().commands.Enabled(Command::Redo));
    EXPECT_FALSE(editor.Redo());
    ASSERT_TRUE(editor.Undo());
    EXPECT_TRUE(IsAllWhite(Canvas()));
    ASSERT_TRUE(editor.Redo());
    EXPECT_FALSE(SamePixels(Canvas(), b)) << "the new change, not the one dropped";
}

// A release, a fill or a text that changes no pixel is no step: Undo stays
// as it was and the picture unchanged.
TEST_F(History, AReleaseThatChangesNoPixelIsNoStep)
{
    editor.ChooseTool(23);
    editor.Drag({10, 10}, {60, 60});
    EXPECT_FALSE(editor.ws().commands.Enabled(Command::Undo));
    EXPECT_FALSE(editor.ws().state.ImageChanged);
    editor.ChooseTool(7);
    editor.Drag({10, 10}, {60, 40});
    const QImage drawn = Canvas();
    editor.ChooseTool(23);
    editor.Drag({10, 10}, {60, 60});
    ASSERT_TRUE(editor.Undo());
    EXPECT_TRUE(IsAllWhite(Canvas())) << "the one Undo takes back the rectangle";
    ASSERT_TRUE(editor.Redo());
    EXPECT_TRUE(SamePixels(Canvas(), drawn));
}

// Ctrl+Z while the button is still held would take back a step that the
// next move draws over again: the press owns the canvas until its release.
TEST_F(History, UndoAndRedoWaitForTheDragToEnd)
{
    Change({10, 10, 40, 30});
    const QImage first = Canvas();
    editor.ChooseTool(7);
    editor.Press(MouseButton::Left, 100, 100);
    editor.Move(150, 140);
    EXPECT_FALSE(editor.Undo());
    EXPECT_FALSE(editor.Redo());
    editor.Move(160, 150);
    editor.Release(MouseButton::Left, 160, 150);
    const QImage both = Canvas();
    ASSERT_TRUE(editor.Undo());
    EXPECT_TRUE(SamePixels(Canvas(), first)) << "the held drag's figure is the step taken back";
    ASSERT_TRUE(editor.Undo());
    EXPECT_TRUE(IsAllWhite(Canvas()));
    ASSERT_TRUE(editor.Redo());
    ASSERT_TRUE(editor.Redo());
    EXPECT_TRUE(SamePixels(Canvas(), both));
}

TEST_F(History, NudgesOfOneBlockAreOneStep)
{
    Change({10, 10, 30, 20});
    editor.ChooseTool(1);
    editor.Drag({5, 5}, {45, 35});
    const QImage selected = Canvas();
    for (int i = 0; i < 4; ++i)
        editor.KeyUp(Key::Right);
    editor.KeyUp(Key::Down);
    const QImage nudged = Canvas();
    ASSERT_TRUE(editor.Undo());
    EXPECT_TRUE(SamePixels(Canvas(), selected)) << "one Undo takes back all five nudges";
    EXPECT_FALSE(editor.ws().selection.FrameVisible);
    ASSERT_TRUE(editor.Redo());
    EXPECT_TRUE(SamePixels(Canvas(), nudged));
    ASSERT_TRUE(editor.Undo());
    ASSERT_TRUE(editor.Undo());
    EXPECT_TRUE(IsAllWhite(Canvas())) << "the step before the nudges";
}

// Steps keep only what they changed; beyond the budget the oldest go, but
// the newest stays however large.
TEST_F(History, TheBudgetDropsTheOldestStepsButKeepsTheNewest)
{
    for (int i = 0; i < 120; ++i)
        Change({(i % 20) * 25, (i / 20) * 30, 20, 20});
    EXPECT_EQ(editor.History().Steps().size(), 120u);
    EXPECT_LT(editor.History().Bytes(), qint64(120) * 2 * 24 * 24 * 4);

    editor.SetHistoryBudget(qint64(10) * 2 * 24 * 24 * 4);
    Change({550, 190, 20, 20});
    EXPECT_LE(editor.History().Bytes(), qint64(10) * 2 * 24 * 24 * 4);
    EXPECT_GE(editor.History().Steps().size(), 8u);

    editor.SetHistoryBudget(1);
    editor.ws().canvas.FilledBox({0, 0}, {599, 219});
    editor.ChooseTool(6);
    ASSERT_EQ(editor.History().Steps().size(), 1u) << "one step larger than the budget";
    ASSERT_TRUE(editor.Undo());
    EXPECT_FALSE(editor.Undo());
}

// New image and Open are steps; Undo brings the drawing back. Going back to
// the state last saved or opened clears the changed mark.
TEST_F(History, NewAndOpenAreStepsAndTheSavedStateIsUnchanged)
{
    Change({10, 10, 30, 30});
    const QImage drawn = Canvas();
    ASSERT_TRUE(editor.NewImage());
    EXPECT_FALSE(editor.ws().state.ImageChanged);
    ASSERT_TRUE(editor.Undo());
    EXPECT_TRUE(SamePixels(Canvas(), drawn)) << "Undo after New brings the drawing back";
    EXPECT_TRUE(editor.ws().state.ImageChanged);
    ASSERT_TRUE(editor.Redo());
    EXPECT_FALSE(editor.ws().state.ImageChanged) << "the state New left";

    QImage photo(200, 100, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    const QString file = dir_.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(photo.save(file));
    ASSERT_TRUE(editor.OpenFile(file));
    EXPECT_FALSE(editor.ws().state.ImageChanged) << "a fresh open is unchanged";
    Change({300, 10, 30, 30});
    EXPECT_TRUE(editor.ws().state.ImageChanged);
    ASSERT_TRUE(editor.Undo());
    EXPECT_FALSE(editor.ws().state.ImageChanged) << "back at the state opened";
    EXPECT_TRUE(editor.CloseRequest()) << "nothing to ask";
    ASSERT_TRUE(editor.Undo());
    EXPECT_TRUE(IsAllWhite(Canvas())) << "Undo after Open: the canvas before it";

    ASSERT_TRUE(editor.SaveFile(dir_.filePath(QStringLiteral("s.bmp"))));
    EXPECT_FALSE(editor.ws().state.ImageChanged) << "a picture saved is unchanged";
    ASSERT_TRUE(editor.Redo());
    EXPECT_TRUE(editor.ws().state.ImageChanged);
    ASSERT_TRUE(editor.Undo());
    EXPECT_FALSE(editor.ws().state.ImageChanged) << "back at the state saved";
}

// Three figures, three undo lines: white; three redo lines: the same bytes.
TEST_F(History, ABatchRunUndoesEveryFigureAndRedoesThemExactly)
{
    const QString png = dir_.filePath(QStringLiteral("drawn.png"));
    const QString white = dir_.filePath(QStringLiteral("white.png"));
    const QString again = dir_.filePath(QStringLiteral("again.png"));
    BatchRunner runner;
    QString error;
    ASSERT_TRUE(runner.RunScript(QStringLiteral("tool 7\ndrag 10 10 100 80\ntool 9\n"
                                                "drag 20 150 300 40\ntool 10\ndrag 400 110 "
                                                "450 150\nsave %1\nundo\nundo\nundo\nsave %2\n"
                                                "redo\nredo\nredo\nsave %3\n")
                                     .arg(png, white, again),
                                 QStringLiteral("three.txt"), &error))
        << error.toStdString();
    EXPECT_TRUE(IsAllWhite(QImage(white)));
    EXPECT_EQ(ReadAll(png), ReadAll(again));
    EXPECT_FALSE(runner.RunLine(QStringLiteral("redo"), &error)) << "nothing left to redo";
}

// The move of a block redraws from a backup without the block; the history
// keeps its own picture of the canvas before each block action, so that Undo
// puts the block back where it stood and Redo takes the action again.
TEST_F(History, UndoOfABlockActionReturnsToTheCanvasJustBeforeIt)
{
    struct Case
    {
        const char* what;
        bool movedFirst; // the block is dragged once before the action
        void (*act)(Editor&);
    };
    const auto drag = [](Editor& e) {
        e.BlockPress(MouseButton::Left, 20, 20);
        e.BlockMove(70, 40);
        e.BlockRelease(MouseButton::Left, 70, 40);
    };
    const Case kCases[] = {
        {"drag", false, drag},
        {"second drag", true, drag},
        {"nudge", false, [](Editor& e) { e.KeyUp(Key::Right); }},
        {"nudge of a moved block", true, [](Editor& e) { e.KeyUp(Key::Down); }},
        {"flip of a moved block", true, [](Editor& e) { e.FlipHorizontal(); }},
        {"turn", false, [](Editor& e) { e.Turn(45); }},
        {"turn of a moved block", true, [](Editor& e) { e.Turn(90); }},
        {"delete of a moved block", true, [](Editor& e) { e.Delete(); }},
        {"cut of a moved block", true, [](Editor& e) { e.Cut(); }},
    };
    for (const Case& c : kCases) {
        Editor fresh;
        ::Change(fresh, {10, 10, 30, 20});
        fresh.ws().canvas.FilledBox({12, 12}, {20, 14}, 0x000000FF);
        fresh.ChooseTool(1);
        fresh.Drag({10, 10}, {40, 30});
        if (c.movedFirst)
            drag(fresh);
        const QImage before = fresh.CanvasImage().copy();
        c.act(fresh);
        const QImage after = fresh.CanvasImage().copy();
        ASSERT_FALSE(SamePixels(before, after)) << c.what;

        ASSERT_TRUE(fresh.Undo()) << c.what;
        EXPECT_TRUE(SamePixels(fresh.CanvasImage(), before)) << c.what;
        EXPECT_FALSE(fresh.ws().selection.FrameVisible) << c.what << ": the selection ends";
        ASSERT_TRUE(fresh.Redo()) << c.what;
        EXPECT_TRUE(SamePixels(fresh.CanvasImage(), after)) << c.what;
        ASSERT_TRUE(fresh.Undo()) << c.what;
        EXPECT_TRUE(SamePixels(fresh.CanvasImage(), before)) << c.what << ": again";
    }
}

// A block turned again and again: each turn is a step Undo takes back
// exactly, and each keeps one new picture, its state before being the
// picture the turn before it kept after.
TEST_F(History, TurnsInARowKeepOnePictureEach)
{
    Change({10, 10, 60, 30});
    editor.ws().canvas.FilledBox({15, 15}, {40, 20}, 0x000000FF);
    editor.ChooseTool(1);
    editor.Drag({5, 5}, {80, 50});
    std::vector<QImage> states{Canvas()};
    for (int i = 0; i < 6; ++i) {
        editor.Turn(30);
        states.push_back(Canvas());
    }
    const auto& steps = editor.History().Steps();
    // From the third turn on, the square the turns write is the step's.
    for (std::size_t i = steps.size() - 4; i < steps.size(); ++i)
        EXPECT_EQ(steps[i].before.constBits(), steps[i - 1].after.constBits()) << "step " << i;
    for (int i = 5; i >= 0; --i) {
        ASSERT_TRUE(editor.Undo());
        EXPECT_TRUE(SamePixels(Canvas(), states[size_t(i)])) << "back to before turn " << i + 1;
    }
    for (int i = 1; i <= 6; ++i) {
        ASSERT_TRUE(editor.Redo());
        EXPECT_TRUE(SamePixels(Canvas(), states[size_t(i)])) << "turn " << i << " again";
    }
}

// A long session on a 4K canvas: each figure drag keeps only its own box,
// so a hundred of them take a small part of what whole copies would.
TEST(HistoryMemory, AHundredFigureDragsOn4KStayUnder50MB)
{
    unsigned seed = 2026;
    const auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % unsigned(n));
    };
    const auto figures = AllFigures();
    QString script = QStringLiteral("canvas 3840 2160\n");
    for (int drawn = 0; drawn < 100;) {
        const FigureEntry& f = figures[size_t(next(int(figures.size())))];
        if (f.tool == kSelectionTool)
            continue;
        const int x = next(3700), y = next(2050);
        script += QStringLiteral("tool %1\ndrag %2 %3 %4 %5\n")
                      .arg(f.tool)
                      .arg(x)
                      .arg(y)
                      .arg(x + 30 + next(120))
                      .arg(y + 20 + next(90));
        ++drawn;
    }
    BatchRunner runner;
    QString error;
    ASSERT_TRUE(runner.RunScript(script, QStringLiteral("session"), &error)) << error.toStdString();
    const UndoHistory& history = runner.editor().History();
    EXPECT_GE(history.Steps().size(), 95u) << "nearly every drag changes pixels";
    EXPECT_LE(history.Bytes(), qint64(50'000'000)) << history.Bytes() << " bytes";
}
