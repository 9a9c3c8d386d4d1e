// A seeded monkey: long random sequences of user actions on the Editor, with
// the editor's promises checked after every step. LANQING_MONKEY_SEED and
// LANQING_MONKEY_STEPS choose the run; a failure names the seed, the step and
// the actions that led there, so that the run can be repeated.
#include "editor/editor.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <string_view>

using namespace lanqing;

namespace {

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback)
{
    bool ok = false;
    const std::uint64_t v = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? v : fallback;
}

// Answers the questions from the monkey's own dice; file dialogs pick among
// the pictures the run saved, files that are missing or broken, and places
// that cannot be written.
class DiceQuestions : public UserQuestions
{
  public:
    DiceQuestions(std::mt19937_64& rng, const QString& dir) : rng_(rng), dir_(dir) {}

    Answer AskSaveChanges(bool) override
    {
        return std::array{Answer::Yes, Answer::No, Answer::Cancel}[Pick(3)];
    }
    std::optional<QString> AskOpenFileName() override
    {
        switch (Pick(5)) {
        case 0:
            return std::nullopt;
        case 1:
            return dir_ + "/missing.bmp";
        case 2:
            return dir_ + "/broken.bmp";
        default:
            return dir_ + QStringLiteral("/saved%1.bmp").arg(Pick(3));
        }
    }
    std::optional<QString> AskSaveFileName() override
    {
        switch (Pick(5)) {
        case 0:
            return std::nullopt;
        case 1:
            return dir_ + "/no/such/folder/x.bmp";
        default:
            return dir_ + QStringLiteral("/saved%1.bmp").arg(Pick(3));
        }
    }
    void ShowError(const QString&) override { ++errors; }

    int errors = 0;

  private:
    int Pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    std::mt19937_64& rng_;
    QString dir_;
};

// Coordinates from the canvas and its neighbourhood, and now and then far away.
constexpr float kFar[] = {0, -1, 1e6f, -1e6f, 1e9f, -1e9f};
const QString kNumbers[] = {"3", "0", "-1", "12", "0.0001", "1e9", "abc", "9abc", "nan", "inf"};

struct Monkey
{
    explicit Monkey(std::uint64_t seed) : rng(seed), questions(rng, dir.path()), editor(&questions)
    {
        QFile broken(dir.path() + "/broken.bmp");
        if (broken.open(QIODevice::WriteOnly))
            broken.write("BM not a picture");
    }

    int Pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
    bool Chance(int percent) { return Pick(100) < percent; }
    float Coordinate(int side)
    {
        if (Chance(8))
            return kFar[Pick(std::size(kFar))];
        return static_cast<float>(Pick(side + 80) - 40) + (Chance(20) ? 0.5f : 0.f);
    }
    float X() { return Coordinate(editor.CanvasImage().width()); }
    float Y() { return Coordinate(editor.CanvasImage().height()); }
    QString File() { return dir.path() + QStringLiteral("/saved%1.bmp").arg(Pick(3)); }

    std::mt19937_64 rng;
    QTemporaryDir dir;
    DiceQuestions questions;
    Editor editor;
    // What the step did beyond its name (the command, the action that
    // interrupted a drag), for the trail.
    std::string note;
    // The step saved or opened a picture: an unchanged picture may differ
    // from the one saved before.
    bool saved = false;
};

struct Action
{
    const char* name;
    int weight;
    std::function<void(Monkey&)> run;
};

void Delete(Monkey&, const std::function<void()>& act)
{
    act();
}

// Undo or Redo, and its opposite right after: the opposite must bring back
// exactly the picture the first one left, and the first one again too.
void HistoryRoundTrip(Editor& e, bool (Editor::*there)(), bool (Editor::*back)())
{
    const QImage before = e.CanvasImage().copy();
    if (!(e.*there)())
        return;
    const QImage moved = e.CanvasImage().copy();
    ASSERT_TRUE((e.*back)());
    EXPECT_EQ(e.CanvasImage(), before) << "the opposite step brings the picture back";
    ASSERT_TRUE((e.*there)());
    EXPECT_EQ(e.CanvasImage(), moved);
}

// A command of the menus, run only while enabled, as a disabled item cannot
// be clicked.
void RunCommand(Monkey& m, Command c)
{
    Editor& e = m.editor;
    if (!e.ws().commands.Enabled(c))
        return;
    m.note = std::to_string(static_cast<int>(c));
    switch (c) {
    case Command::New:
        m.saved = e.NewImage();
        break;
    case Command::Open:
        m.saved = e.Open() || !e.ws().state.ImageChanged;
        break;
    case Command::Save:
        m.saved = e.SaveImage();
        break;
    case Command::Exit:
        e.CloseRequest();
        break;
    case Command::Undo:
        HistoryRoundTrip(e, &Editor::Undo, &Editor::Redo);
        break;
    case Command::Redo:
        HistoryRoundTrip(e, &Editor::Redo, &Editor::Undo);
        break;
    case Command::Copy:
        e.Copy();
        break;
    case Command::Cut:
        Delete(m, [&] { e.Cut(); });
        break;
    case Command::Paste:
        e.Paste();
        break;
    case Command::Delete:
        Delete(m, [&] { e.Delete(); });
        break;
    case Command::FlipH:
        e.FlipHorizontal();
        break;
    case Command::FlipV:
        e.FlipVertical();
        break;
    case Command::Cw30:
    case Command::Cw45:
    case Command::Cw60:
    case Command::Cw90:
    case Command::Ccw30:
    case Command::Ccw45:
    case Command::Ccw60:
    case Command::Ccw90:
    case Command::Cw1:
    case Command::Ccw1: {
        constexpr int kDegrees[] = {30, 45, 60, 90, -30, -45, -60, -90, 1, -1};
        e.Turn(kDegrees[static_cast<int>(c) - static_cast<int>(Command::Cw30)]);
        break;
    }
    case Command::Guides:
        e.ToggleGuides();
        break;
    case Command::Hatch:
        e.ToggleHatch();
        break;
    case Command::Font: {
        CanvasFont font;
        font.Size = std::array{8.0, 10.0, 24.0, 72.0}[m.Pick(4)];
        font.Bold = m.Chance(50);
        e.ChooseFont(font, static_cast<Colour>(m.rng() & 0xFFFFFF));
        break;
    }
    case Command::ForeColor:
        e.ToggleColourPalette();
        break;
    case Command::Palette0:
    case Command::Palette1:
    case Command::Palette2:
    case Command::Palette3:
        e.SelectPalette(static_cast<int>(c) - static_cast<int>(Command::Palette0));
        break;
    default: // the shortcut, help and web items leave the editor alone
        break;
    }
}

// A canvas drag with a few pointer moves.
void CanvasDrag(Monkey& m)
{
    Editor& e = m.editor;
    e.Press(MouseButton::Left, m.X(), m.Y());
    for (int i = m.Pick(4); i > 0; --i)
        e.Move(m.X(), m.Y());
    const float x = m.X(), y = m.Y();
    e.Move(x, y);
    e.Release(MouseButton::Left, x, y);
}

const Action& PickAction(Monkey& m);

// A drag interrupted by another action, as a shortcut key or a click on a
// window beside the canvas can do; the release counts at its own moment.
void InterruptedDrag(Monkey& m)
{
    Editor& e = m.editor;
    e.Press(MouseButton::Left, m.X(), m.Y());
    e.Move(m.X(), m.Y());
    const Action& other = PickAction(m);
    if (std::string_view(other.name) != "interrupted drag") {
        other.run(m);
        m.note = std::string(other.name) + " " + m.note;
    }
    const float x = m.X(), y = m.Y();
    e.Move(x, y);
    e.Release(MouseButton::Left, x, y);
}

// A drag of the selected block from a point inside its frame.
void BlockDrag(Monkey& m)
{
    Editor& e = m.editor;
    const SelectionState& sel = e.ws().selection;
    if (!sel.FrameVisible)
        return;
    const float x = sel.FrameLeft + sel.FrameWidth / 2, y = sel.FrameTop + sel.FrameHeight / 2;
    const float dx = m.Chance(10) ? kFar[m.Pick(std::size(kFar))] : float(m.Pick(81) - 40);
    const float dy = float(m.Pick(81) - 40);
    e.KeyDown(m.Chance(20) ? Key::Ctrl : Key::Other);
    e.BlockPress(MouseButton::Left, x, y);
    e.BlockMove(x + dx / 2, y + dy / 2);
    e.BlockRelease(MouseButton::Left, x + dx, y + dy);
    e.KeyUp(Key::Ctrl);
}

// Keys on the canvas act whatever the menus show; the delete keys count as Delete.
void PressKey(Monkey& m)
{
    constexpr Key kKeys[] = {Key::Left,   Key::Right,     Key::Up,      Key::Down,
                             Key::Delete, Key::Backspace, Key::Decimal, Key::Other};
    const Key key = kKeys[m.Pick(std::size(kKeys))];
    m.editor.KeyDown(key);
    m.editor.KeyUp(key);
}

// The pop-up menu of the frame: its items are always enabled.
void PopupMenu(Monkey& m)
{
    Editor& e = m.editor;
    if (!e.ws().selection.FrameVisible)
        return;
    switch (m.Pick(4)) {
    case 0:
        e.Copy();
        break;
    case 1:
        Delete(m, [&] { e.Cut(); });
        break;
    case 2:
        Delete(m, [&] { e.Delete(); });
        break;
    default:
        e.CancelSelection();
    }
}

// The resize handles show only while the canvas has the focus, which hides
// the frame first.
void ResizeCanvas(Monkey& m)
{
    Editor& e = m.editor;
    e.CanvasFocusGained();
    constexpr int kOdd[] = {-5, 0, 49, 50, 1'000'000, 20'000};
    const int w = m.Chance(10) ? kOdd[m.Pick(std::size(kOdd))] : 50 + m.Pick(700);
    const int h = m.Chance(10) ? kOdd[m.Pick(std::size(kOdd))] : 50 + m.Pick(500);
    const QSize before = e.CanvasImage().size();
    const bool allowed = Canvas::SizeAllowed(std::max(w, 50), std::max(h, 50));
    EXPECT_EQ(e.ResizeCanvas(w, h), allowed);
    if (!allowed) {
        EXPECT_EQ(e.CanvasImage().size(), before);
    }
}

void TextTool(Monkey& m)
{
    Editor& e = m.editor;
    const QString entries[] = {"F", "力 F=ma", "", QString(300, QChar('x'))};
    e.TextEntry(entries[m.Pick(std::size(entries))]);
    if (m.Chance(30))
        e.TextSymbol(m.Pick(40) - 5);
    if (m.Chance(30))
        e.TextSize(std::array{"12", "0", "-3", "abc", "200"}[m.Pick(5)]);
    if (m.Chance(50))
        e.TextOk();
    else
        e.TextCancel();
}

// Open and save without dialogs; a failure must leave everything as it was.
void FileOperation(Monkey& m)
{
    Editor& e = m.editor;
    const QImage canvas = e.CanvasImage().copy();
    const QString caption = e.ws().caption;
    const bool changed = e.ws().state.ImageChanged;
    bool done = false;
    switch (m.Pick(5)) {
    case 0:
        done =
            e.SaveFile(m.File(), nullptr, m.Chance(30) ? PictureFormat::Png : PictureFormat::Bmp);
        break;
    case 1:
        done = e.SaveFile(m.dir.path() + "/no/such/folder/x.bmp");
        break;
    case 2:
        done = e.OpenFile(m.dir.path() + "/broken.bmp");
        break;
    default:
        done = e.OpenFile(m.File());
    }
    m.saved = done;
    if (done)
        return;
    EXPECT_TRUE(test::SamePixels(e.CanvasImage(), canvas)) << "a failed file operation";
    EXPECT_EQ(e.ws().caption, caption);
    EXPECT_EQ(e.ws().state.ImageChanged, changed);
}

const std::vector<Action>& Actions()
{
    static const std::vector<Action> actions = {
        {"tool button", 12, [](Monkey& m) { m.editor.ClickToolButton(m.Pick(53) - 1); }},
        {"choose tool", 4, [](Monkey& m) { m.editor.ChooseTool(m.Pick(135) - 2); }},
        {"palette", 3, [](Monkey& m) { m.editor.SelectPalette(m.Pick(6) - 1); }},
        {"picker", 4,
         [](Monkey& m) {
             m.editor.TypePicker(std::array{PickerBox::SP, PickerBox::SZ, PickerBox::CS}[m.Pick(3)],
                                 kNumbers[m.Pick(std::size(kNumbers))]);
         }},
        {"line style", 2, [](Monkey& m) { m.editor.ChooseLineStyle(m.Pick(10)); }},
        {"fill style", 2, [](Monkey& m) { m.editor.ChooseFillStyle(m.Pick(10)); }},
        {"colour", 2,
         [](Monkey& m) { m.editor.PickColour(static_cast<Colour>(m.rng() & 0xFFFFFF)); }},
        {"canvas drag", 30, CanvasDrag},
        {"block drag", 8, BlockDrag},
        {"interrupted drag", 3, InterruptedDrag},
        {"key", 5, PressKey},
        {"popup menu", 3, PopupMenu},
        {"command", 12,
         [](Monkey& m) { RunCommand(m, static_cast<Command>(m.Pick(int(kCommandCount)))); }},
        {"resize", 3, ResizeCanvas},
        {"text window", 3, TextTool},
        {"file", 3, FileOperation},
        {"clipboard watch", 2, [](Monkey& m) { m.editor.WatchClipboard(); }},
    };
    return actions;
}

const Action& PickAction(Monkey& m)
{
    int total = 0;
    for (const Action& a : Actions())
        total += a.weight;
    int roll = m.Pick(total);
    for (const Action& a : Actions()) {
        if (roll < a.weight)
            return a;
        roll -= a.weight;
    }
    return Actions().front();
}

// Where a float still holds every whole pixel.
bool WithinReach(float v)
{
    return std::isfinite(v) && std::fabs(v) <= float(1 << 24);
}

// Whether the canvas shows the picture, with white where the picture does not reach.
bool SameOrWhiteBeyond(const QImage& canvas, const QImage& picture)
{
    const QImage c = canvas.convertToFormat(QImage::Format_RGB32);
    const QImage p = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < c.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(c.constScanLine(y));
        for (int x = 0; x < c.width(); ++x) {
            const bool inside = x < p.width() && y < p.height();
            const QRgb want = inside ? p.pixel(x, y) : qRgb(255, 255, 255);
            if ((row[x] | 0xFF000000u) != (want | 0xFF000000u))
                return false;
        }
    }
    return true;
}

// The promises that hold between any two actions. `fresh` is the canvas
// of the moment the picture last counted as unchanged.
void CheckInvariants(const Monkey& m, const QImage& fresh)
{
    const Workspace& ws = m.editor.ws();
    const QImage& canvas = m.editor.CanvasImage();
    EXPECT_GE(canvas.width(), Canvas::kMinSide);
    EXPECT_GE(canvas.height(), Canvas::kMinSide);
    EXPECT_TRUE(Canvas::SizeAllowed(canvas.width(), canvas.height()));
    if (!ws.Img_Copy.isNull()) {
        EXPECT_EQ(ws.Img_Copy.size(), canvas.size()) << "the backup";
    }
    const UndoHistory& history = m.editor.History();
    EXPECT_EQ(ws.commands.Enabled(Command::Undo), history.CanUndo()) << "Undo";
    EXPECT_EQ(ws.commands.Enabled(Command::Redo), history.CanRedo()) << "Redo";
    const SelectionState& sel = ws.selection;
    if (sel.FrameVisible) {
        EXPECT_TRUE(WithinReach(sel.FrameLeft) && WithinReach(sel.FrameTop))
            << sel.FrameLeft << ", " << sel.FrameTop;
        EXPECT_TRUE(sel.FrameWidth >= 0 && sel.FrameWidth <= Canvas::kMaxSide) << sel.FrameWidth;
        EXPECT_TRUE(sel.FrameHeight >= 0 && sel.FrameHeight <= Canvas::kMaxSide) << sel.FrameHeight;
    }
    // The text window's preview is not yet part of the picture.
    if (!ws.state.ImageChanged && ws.text.Window != TextWindowState::Shown) {
        EXPECT_TRUE(SameOrWhiteBeyond(canvas, fresh))
            << "the picture differs from the last saved one, yet counts as unchanged";
    }
}

void RunMonkey(std::uint64_t seed, std::uint64_t steps)
{
    Monkey m(seed);
    const QString home = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m.dir.path())); // Undo leaves its snapshot here
    QImage fresh = m.editor.CanvasImage().copy();
    std::deque<std::string> recent;
    for (std::uint64_t step = 0; step < steps && !::testing::Test::HasFailure(); ++step) {
        const Action& action = PickAction(m);
        const bool changedBefore = m.editor.ws().state.ImageChanged;
        m.note.clear();
        m.saved = false;
        action.run(m);
        recent.push_back(m.note.empty() ? action.name : action.name + (" (" + m.note + ")"));
        if (recent.size() > 20)
            recent.pop_front();
        if ((changedBefore || m.saved) && !m.editor.ws().state.ImageChanged)
            fresh = m.editor.CanvasImage().copy();
        CheckInvariants(m, fresh);
        if (::testing::Test::HasFailure()) {
            std::string trail;
            for (const std::string& name : recent)
                trail += name + "; ";
            ADD_FAILURE() << "seed " << seed << ", step " << step << ", after: " << trail;
        }
    }
    QDir::setCurrent(home);
}

} // namespace

TEST(Monkey, RandomUseKeepsTheEditorsPromises)
{
    const std::uint64_t seed = EnvNumber("LANQING_MONKEY_SEED", 20261213);
    const std::uint64_t steps = EnvNumber("LANQING_MONKEY_STEPS", 3000);
    RunMonkey(seed, steps);
}

// Faults random use once found, each replayed from the shortest path there.
class MonkeyFinds : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(QDir::setCurrent(dir_.path())); }
    void TearDown() override { QDir::setCurrent(home_); }

    // A picture on disk and a drawing on the canvas that differs from it.
    QString PictureAndDrawing()
    {
        editor.ChooseTool(7);
        editor.Drag({20, 20}, {80, 60});
        const QString path = dir_.path() + "/picture.bmp";
        EXPECT_TRUE(editor.SaveFile(path));
        editor.Drag({300, 100}, {400, 200});
        return path;
    }

    QTemporaryDir dir_;
    QString home_ = QDir::currentPath();
    std::mt19937_64 rng_{1};
    struct : DiceQuestions
    {
        using DiceQuestions::DiceQuestions;
        Answer AskSaveChanges(bool) override { return Answer::No; }
    } questions{rng_, dir_.path()};
    Editor editor{&questions};
};

// New image or Open while the text window is open: the window redraws from
// the backup, which must not bring back the picture replaced.
TEST_F(MonkeyFinds, TextWindowAfterNewOrOpenKeepsTheNewPicture)
{
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "open" : "new image");
        const QString path = PictureAndDrawing();
        editor.ChooseTool(3);
        editor.Press(MouseButton::Left, 100, 100);
        editor.TextEntry("F");
        if (open)
            ASSERT_TRUE(editor.OpenFile(path));
        else
            ASSERT_TRUE(editor.NewImage());
        const QImage expected = editor.CanvasImage().copy();
        editor.TextCancel();
        EXPECT_TRUE(test::SamePixels(editor.CanvasImage(), expected));
        EXPECT_FALSE(open && editor.ws().selection.FrameVisible);
    }
}

// Selections one pixel thin reaching far beyond the canvas, or wholly far away.
TEST_F(MonkeyFinds, FarSelectionFrameStaysWithinReach)
{
    const Pt drags[][2] = {
        {{100, 100}, {100, 1e6f}}, {{100, 100}, {-1e9f, 100}}, {{100, -1e6f}, {100, 1e6f}}};
    editor.ChooseTool(1);
    for (const auto& d : drags) {
        editor.Drag(d[0], d[1]);
        const SelectionState& sel = editor.ws().selection;
        EXPECT_LE(sel.FrameWidth, editor.CanvasImage().width());
        EXPECT_LE(sel.FrameHeight, editor.CanvasImage().height());
        EXPECT_LE(std::fabs(sel.FrameLeft), float(1 << 24));
        EXPECT_LE(std::fabs(sel.FrameTop), float(1 << 24));
    }
}

// A block dragged a billion pixels away, twice, stops where whole pixels
// still hold: a nudge back still moves it.
TEST_F(MonkeyFinds, FarBlockDragStaysWithinReach)
{
    editor.ChooseTool(7);
    editor.Drag({100, 50}, {200, 150});
    editor.ChooseTool(1);
    editor.Drag({90, 40}, {210, 160});
    const SelectionState& sel = editor.ws().selection;
    for (const float d : {1e9f, 1e9f}) {
        const float x = sel.FrameLeft + 5, y = sel.FrameTop + 5;
        editor.BlockPress(MouseButton::Left, x, y);
        editor.BlockRelease(MouseButton::Left, x + d, y - d);
    }
    EXPECT_LE(std::fabs(sel.FrameLeft), float(1 << 24));
    EXPECT_LE(std::fabs(sel.FrameTop), float(1 << 24));
    const float left = sel.FrameLeft;
    editor.KeyUp(Key::Left);
    EXPECT_EQ(sel.FrameLeft, left - 1);
}

// The tool put down in the middle of a drag: the release still ends the
// drag, and the preview left on the canvas counts as a change.
TEST_F(MonkeyFinds, ToolPutDownDuringADragEndsIt)
{
    const std::function<void(Editor&)> putDown[] = {
        [](Editor& e) { e.SelectPalette(1); },
        [](Editor& e) { e.ClickToolButton(ButtonOfTool(e.ws().state.CurrentTool)); },
    };
    for (const auto& act : putDown) {
        editor.NewImage();
        editor.ChooseTool(7);
        editor.Press(MouseButton::Left, 100, 50);
        editor.Move(200, 150);
        act(editor);
        ASSERT_EQ(editor.ws().state.CurrentTool, 0);
        editor.Release(MouseButton::Left, 200, 150);
        EXPECT_FALSE(editor.ws().state.IsDrawing);
        EXPECT_TRUE(editor.ws().state.ImageChanged);
        editor.ChooseTool(7);
        const QImage before = editor.CanvasImage().copy();
        editor.Move(300, 200); // no button held
        EXPECT_TRUE(test::SamePixels(editor.CanvasImage(), before));
    }
}

// New image ends the selection with its turn commands; a turn that reaches
// the core all the same puts no old block onto the fresh canvas, or counts
// as a change that must be offered for saving.
TEST_F(MonkeyFinds, TurnAfterNewImageCountsAsAChange)
{
    editor.ChooseTool(7);
    editor.Drag({100, 50}, {200, 150});
    editor.ChooseTool(1);
    editor.Drag({90, 40}, {210, 160});
    ASSERT_TRUE(editor.NewImage());
    EXPECT_FALSE(editor.ws().commands.Enabled(Command::Cw90));
    editor.Turn(90);
    EXPECT_TRUE(test::IsAllWhite(editor.CanvasImage()) || editor.ws().state.ImageChanged);
}
