#pragma once

#include "history/action_record.h"

#include <QPointF>
#include <QStringList>

#include <memory>
#include <vector>

namespace lanqing {

struct Workspace;

// What a history step was made with, as record entries: replayed on an
// editor in the state the step started from, they make the step again. A
// list of them, changed, gives the drawing changed.
struct StepScript
{
    using Entry = ActionRecord::Entry;
    enum class Kind : std::uint8_t
    {
        Drawing, // entries of the user's own
        Changed, // the change of another step ("edit-step")
        Removed, // its removal ("delete-step")
    };
    Kind kind = Kind::Drawing;
    // The state the step started from, when it started at a quiet moment
    // (see QuietForSnapshot): lines for a fresh editor before its picture
    // (colours, font, text window, a moved block) and after it (tool, pen).
    bool quietStart = false;
    std::vector<Entry> startBefore, startAfter;
    std::vector<Entry> entries;
    // The entries follow those of the step before without a break (no Undo
    // or Redo between): the state flows from that step.
    bool follows = false;
    // The record gave the step's entries whole (not across a restart, nothing
    // the script cannot say).
    bool replayable = true;
    // Why the step cannot be changed or removed; empty when it can.
    QString locked;
    int target = 0; // the step a change or removal acted on, from 1
};

// A nudge that joins the step before it: one script for both.
std::shared_ptr<const StepScript> JoinedScript(const std::shared_ptr<const StepScript>& first,
                                               const std::shared_ptr<const StepScript>& then);

// The start state of a step beginning now in `ws`, as StepScript keeps it.
void CaptureStart(const Workspace& ws, StepScript* script);

// What a step shows its editor: read from its lines, as the editor was set
// when the step's action began.
struct StepFacts
{
    int tool = 0;
    enum class Action : std::uint8_t
    {
        None,
        Drag,    // a figure, the eraser, freehand or a selection frame
        Click,   // the fill tool
        Text,    // the text tool: a click, a text and Enter
        Block,   // a block dragged or copied
        Nudge,   // arrow keys
        Flip,    // "flip-h", "flip-v"
        Turn,    // "cw…", "ccw…"
        Remove,  // "delete", "cut"
        Paste,   // the clipboard's picture
        Picture, // an opened picture
        Canvas,  // a new canvas size
        New,     // new image
        Label,   // a label of the batch mode
        Change,  // a change of another step
    };
    Action action = Action::None;
    QPointF press, release;
    int lineStyle = 4, fillStyle = 2;
    Colour colour = kBlack;
    bool colourKnown = false;
    QStringList picker;
    QString text, textSize, fontLine;
    QString word; // the command of Flip, Turn, Remove; "copy" for a Ctrl-drag
    QSize canvas;
    QPoint nudge;
};
StepFacts ReadStep(const StepScript& script);

// The row of the step list: the tool's short name and the step's numbers
// ("画斜面体 (120, 80)–(260, 190)", "填充 (300, 140)", "文字 “F₁”").
QString StepRowText(const StepScript& script);
// The tool's name in the list: its tooltip up to the first comma, "填充"
// and "文字" for the fill and text tools.
QString ShortToolName(int tool);

// One change of a step, as `edit-step N` takes it after the number.
struct StepChange
{
    enum class What : std::uint8_t
    {
        Drag,      // drag X1 Y1 X2 Y2
        LineStyle, // line-style I
        FillStyle, // fill-style I
        Colour,    // color 0xBBGGRR
        Picker,    // picker SP [SZ [CS]]
        Text,      // text-entry TEXT…
        TextSize,  // text-size N
        Font,      // font SIZE 0xBBGGRR STYLE NAME…
    };
    What what = What::Drag;
    QPointF press, release;
    int index = 0;
    Colour colour = 0;
    QStringList words; // picker texts
    QString text;      // the text, the size or the font line's words
};
// False with the reason when the words are no change.
bool ParseStepChange(const QString& line, StepChange* change, QString* error);
// Several changes at once, separated by " ; " (a text-entry last, as its
// text runs to the end of the line).
bool ParseStepChanges(const QString& line, std::vector<StepChange>* changes, QString* error);
// The change as `edit-step N` takes it back.
QString StepChangeLine(const StepChange& change);
QString StepChangesLine(const std::vector<StepChange>& changes);
// The entries with the change made; false with the reason when the change
// does not fit the step (counts for a rectangle).
bool ApplyStepChange(const StepChange& change, const StepScript& script,
                     std::vector<ActionRecord::Entry>* entries, QString* error);

} // namespace lanqing
