/*
 * RandomSession drives the Editor of a BatchRunner with actions drawn from an mt19937 seeded in
 * the constructor, so one seed always replays the same session. Run calls Step the given number of
 * times. Step draws a kind from 0 to 19 and routes it to a pointer drag, a block drag, a menu
 * command, a pen or text setting, a document command or a tool choice. Before commands that ask
 * the user, the answers are queued on the runner's questions.
 */
#pragma once

// A user who does random things, as the window lets them be done: menu
// commands only while enabled, block drags that start on the block, text
// commands while the text window is open.

#include "batch/batch.h"
#include "figures/figure.h"

#include <QPainter>

#include <random>
#include <vector>

namespace lanqing::test {

class RandomSession
{
  public:
    // Each figure's tool appears once, and five tools get six extra copies each, so a uniform pick
    // from tools_ chooses them more often.
    RandomSession(BatchRunner& runner, unsigned seed) : runner_(runner), rng_(seed)
    {
        for (const FigureEntry& f : AllFigures())
            tools_.push_back(f.tool);
        for (int t : {kEraserTool, kTextTool, kFreehandTool, kSelectionTool, kFillTool})
            tools_.insert(tools_.end(), 6, t); // the tools with most to go wrong, more often
    }

    void Run(int actions)
    {
        for (int i = 0; i < actions; ++i)
            Step();
    }

  private:
    Editor& E() { return runner_.editor(); }
    const Workspace& W() { return runner_.editor().ws(); }
    // Both bounds are included: Int(0, 5) gives six values.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    // Coordinates reach 10 pixels beyond each side, so presses and moves also land off the canvas.
    float X() { return static_cast<float>(Int(-10, W().canvas.Width() + 10)); }
    float Y() { return static_cast<float>(Int(-10, W().canvas.Height() + 10)); }
    // Now and then a coordinate between pixels.
    float Fine(float v) { return Int(0, 5) == 0 ? v + 0.5f : v; }

    bool Can(Command c) { return W().commands.Enabled(c); }

    // A small white picture with a coloured rectangle and a diagonal, used both for the clipboard
    // and for opening.
    QImage Picture()
    {
        QImage p(Int(5, 70), Int(5, 50), QImage::Format_RGB32);
        p.fill(Qt::white);
        QPainter painter(&p);
        painter.fillRect(Int(0, 4), Int(0, 4), Int(2, 30), Int(2, 30),
                         QColor::fromRgb(Int(0, 0xFFFFFF)));
        painter.drawLine(0, 0, p.width(), p.height());
        return p;
    }

    void Drag()
    {
        E().Press(MouseButton::Left, Fine(X()), Fine(Y()));
        const int moves = Int(0, 6);
        for (int i = 0; i < moves; ++i)
            E().Move(Fine(X()), Fine(Y()));
        E().Release(MouseButton::Left, Fine(X()), Fine(Y()));
    }

    void BlockDrag()
    {
        const SelectionState& s = W().selection;
        // Without a frame at least one pixel wide and high, the press point below could not be
        // drawn inside it, since Int needs hi >= lo.
        if (!s.FrameVisible || s.FrameWidth < 1 || s.FrameHeight < 1)
            return;
        // The press lies inside the frame, so the drag starts on the block.
        const float x = s.FrameLeft + static_cast<float>(Int(0, int(s.FrameWidth) - 1));
        const float y = s.FrameTop + static_cast<float>(Int(0, int(s.FrameHeight) - 1));
        E().BlockPress(MouseButton::Left, x, y);
        for (int i = Int(0, 4); i > 0; --i)
            E().BlockMove(x + Int(-40, 40), y + Int(-30, 30));
        // Five draws in six release with the left button, the sixth with the right.
        E().BlockRelease(Int(0, 5) ? MouseButton::Left : MouseButton::Right, x + Int(-40, 40),
                         y + Int(-30, 30));
    }

    void Text()
    {
        // Int(0, 5) reaches all six texts, the empty one included.
        static const char* kTexts[] = {"F=ma", "v#1 %", " 30° ", "kg", "α", ""};
        switch (Int(0, 4)) {
        case 0:
            E().TextEntry(QString::fromUtf8(kTexts[Int(0, 5)]));
            break;
        case 1:
            E().TextSymbol(Int(0, 44));
            break;
        case 2:
            // Sizes from -2 to 30 include ones outside any normal range.
            E().TextSize(QString::number(Int(-2, 30)));
            break;
        case 3:
            E().TextOk();
            break;
        default:
            E().TextCancel();
        }
    }

    void Menu()
    {
        switch (Int(0, 9)) {
        // Runs of Undo and Redo walk deep into the history and back.
        case 0:
            // A run stops early once Undo is disabled.
            for (int n = Int(1, 4); n > 0 && Can(Command::Undo); --n)
                E().Undo();
            break;
        case 1:
            for (int n = Int(1, 4); n > 0 && Can(Command::Redo); --n)
                E().Redo();
            break;
        case 2:
            if (Can(Command::Copy))
                E().Copy();
            break;
        case 3:
            if (Can(Command::Cut))
                E().Cut();
            break;
        case 4:
            if (Can(Command::Delete))
                E().Delete();
            break;
        case 5:
            // Half the time a new picture is put on the clipboard first. Paste runs only while the
            // command is enabled.
            if (Int(0, 1))
                E().PutOnClipboard(Picture());
            if (Can(Command::Paste))
                E().Paste();
            break;
        case 6:
            // The FlipH command's enablement gates both flips.
            if (Can(Command::FlipH))
                Int(0, 1) ? E().FlipHorizontal() : E().FlipVertical();
            break;
        case 7: {
            static const int kTurns[] = {1, 30, 45, 60, 90, -1, -30, -45, -60, -90};
            // Turns of 1, 30, 45, 60 and 90 in either sign, gated by the Cw90 command.
            if (Can(Command::Cw90))
                E().Turn(kTurns[Int(0, 9)]);
            break;
        }
        case 8:
            Int(0, 1) ? E().CancelSelection() : E().CanvasFocusGained();
            break;
        default: {
            static const Key kKeys[] = {Key::Left, Key::Right, Key::Up, Key::Down, Key::Delete};
            // One time in four Ctrl is pressed or released. Otherwise an arrow or Delete key is
            // released.
            if (Int(0, 3) == 0)
                Int(0, 1) ? E().KeyDown(Key::Ctrl) : E().KeyUp(Key::Ctrl);
            else
                E().KeyUp(kKeys[Int(0, 4)]);
        }
        }
    }

    void Document()
    {
        switch (Int(0, 4)) {
        case 0:
            // No is queued so that a question asked by NewImage gets No as its answer.
            runner_.questions().Queue(Answer::No);
            E().NewImage();
            break;
        case 1:
            E().OpenPicture(Picture());
            break;
        case 2:
            E().ResizeCanvas(Int(40, 700), Int(40, 300));
            break;
        case 3:
            // An empty name is queued for the save question.
            runner_.questions().QueueSaveName(QString());
            E().SaveImage();
            break;
        default:
            E().Label(X(), Y(), QStringLiteral("T=2π"));
        }
    }

    void Pen()
    {
        switch (Int(0, 5)) {
        case 0:
            E().ChooseLineStyle(Int(1, 6));
            break;
        case 1:
            E().ChooseFillStyle(Int(1, 8));
            break;
        case 2:
            E().PickColour(static_cast<Colour>(Int(0, 0xFFFFFF)));
            break;
        case 3: {
            CanvasFont font;
            font.Size = Int(6, 24);
            font.Bold = Int(0, 1);
            // The font colour is drawn only from 0 to 0xFF.
            E().ChooseFont(font, static_cast<Colour>(Int(0, 0xFF)));
            break;
        }
        case 4:
            // Boxes 0 to 2 are cast to PickerBox, with texts from -3 to 12.
            E().TypePicker(static_cast<PickerBox>(Int(0, 2)), QString::number(Int(-3, 12)));
            break;
        default:
            E().SelectPalette(Int(0, 3));
        }
    }

    void Step()
    {
        // While the text window is shown, kinds 0 to 5 go to Text and only 6 to 8 drag. Otherwise
        // 0 to 8 drag, 9 to 10 drag the block, 11 to 13 run menu commands, 14 to 15 set the pen,
        // 16 is a document command, 17 clicks a button and 18 to 19 choose from tools_.
        const int kind = Int(0, 19);
        if (W().text.Window == TextWindowState::Shown && kind < 6)
            Text();
        else if (kind < 9)
            Drag();
        else if (kind < 11)
            BlockDrag();
        else if (kind < 14)
            Menu();
        else if (kind < 16)
            Pen();
        else if (kind < 17)
            Document();
        else if (kind < 18)
            E().ClickToolButton(Int(1, 50));
        else
            E().ChooseTool(tools_[Int(0, int(tools_.size()) - 1)]);
    }

    // Held by reference, so the runner must outlive the session.
    BatchRunner& runner_;
    std::mt19937 rng_;
    std::vector<int> tools_;
};

} // namespace lanqing::test
