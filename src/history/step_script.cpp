/*
 * Reads a step's script lines into StepFacts and turns them into a one-line row label. StepReader
 * walks the lines in order, keeping the pen the latest lines set and the action the latest press,
 * key or block command made. ReadStep feeds it the step's start state before its own entries.
 * CaptureStart records that start state, and JoinedScript concatenates two steps.
 */
#include "history/step_script.h"

#include "history/record_snapshot.h"
#include "interaction/tool_catalog.h"
#include "workspace/workspace.h"

#include <QRegularExpression>

namespace lanqing {

namespace {

using Entry = ActionRecord::Entry;
using Action = StepFacts::Action;

QStringList WordsOf(const QString& line)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return line.trimmed().split(blanks, Qt::SkipEmptyParts);
}

// The line after its command word, with inner spacing kept: "text-entry  a  b" gives "a  b".
QString RestOf(const QString& line, const QString& command)
{
    return line.trimmed().mid(command.size()).trimmed();
}

// A point from the second and third words. Fewer words give (0, 0), and a word that does not parse
// reads as 0.
QPointF PointOf(const QStringList& w)
{
    return w.size() >= 3 ? QPointF(w[1].toDouble(), w[2].toDouble()) : QPointF();
}

QString N(double v)
{
    return ActionRecord::Number(float(v));
}

QString Pair(const QPointF& p)
{
    return QStringLiteral("(%1, %2)").arg(N(p.x()), N(p.y()));
}

// Reads the lines one by one: the pen as the last lines set it, the action
// of the last press.
class StepReader
{
  public:
    void Line(const QString& line)
    {
        const QStringList w = WordsOf(line);
        if (w.isEmpty())
            return;
        const QString& c = w.first();
        // Press and release count only once a positive tool number is set. A block press notes its
        // point and, with Ctrl held, makes the step a copy. A block release keeps the offset from
        // that point: (2, 3) to (7, 3) gives (5, 0).
        if (c == u"tool" && w.size() == 2)
            f.tool = w[1].toInt();
        else if (c == u"press" && f.tool > 0)
            Press(PointOf(w));
        else if (c == u"release" && f.tool > 0)
            f.release = PointOf(w);
        else if (c == u"block-press")
            blockFrom_ = PointOf(w), f.action = Action::Block, f.word = ctrl_ ? "copy" : "";
        else if (c == u"block-release")
            f.release = PointOf(w) - blockFrom_;
        else if (c == u"key")
            Key(w.value(1));
        else
            Pen(c, w, line);
    }

    StepFacts f;

  private:
    // Sets both ends, so a click's release equals its press. The tool picks text, click or drag.
    void Press(const QPointF& p)
    {
        f.press = f.release = p;
        f.action = f.tool == kTextTool   ? Action::Text
                   : f.tool == kFillTool ? Action::Click
                                         : Action::Drag;
    }

    void Key(const QString& name)
    {
        static const QStringList arrows = {"Left", "Right", "Up", "Down"};
        const int i = int(arrows.indexOf(name));
        if (name == u"CtrlDown" || name == u"CtrlUp")
            ctrl_ = name == u"CtrlDown";
        else if (i >= 0) {
            // Arrows add up while the action stays a nudge, so Left, Left, Up gives (-2, -1). Any
            // other action in between restarts the sum from zero.
            if (f.action != Action::Nudge)
                f.nudge = QPoint();
            f.action = Action::Nudge;
            f.nudge += QPoint(i == 0 ? -1 : i == 1 ? 1 : 0, i == 2 ? -1 : i == 3 ? 1 : 0);
        } else if (!name.startsWith(u"Ctrl")) {
            // Any other key whose name does not start with Ctrl counts as a removal.
            f.action = Action::Remove, f.word = QStringLiteral("delete");
        }
    }

    void Pen(const QString& c, const QStringList& w, const QString& line)
    {
        // A colour word is read as hex after its first two characters, the 0x prefix.
        if (c == u"line-style" && w.size() == 2)
            f.lineStyle = w[1].toInt();
        else if (c == u"fill-style" && w.size() == 2)
            f.fillStyle = w[1].toInt();
        else if (c == u"color" && w.size() == 2)
            f.colour = Colour(w[1].mid(2).toUInt(nullptr, 16)), f.colourKnown = true;
        else if (c == u"picker")
            f.picker = w.mid(1);
        else if (c == u"font") {
            // A font line keeps all its words, and a third word also sets the colour.
            f.fontLine = RestOf(line, c);
            if (w.size() > 2)
                f.colour = Colour(w[2].mid(2).toUInt(nullptr, 16)), f.colourKnown = true;
        } else
            Other(c, w, line);
    }

    void Other(const QString& c, const QStringList& w, const QString& line)
    {
        // A label's text starts at its fourth word. A canvas line needs exactly two numbers.
        if (c == u"text-entry")
            f.text = RestOf(line, c);
        else if (c == u"text-entry-encoded")
            f.text = ActionRecord::DecodeText(RestOf(line, c));
        else if (c == u"text-size")
            f.textSize = RestOf(line, c);
        else if (c == u"flip-h" || c == u"flip-v" || c == u"delete" || c == u"cut")
            f.action = c.startsWith(u"flip") ? Action::Flip : Action::Remove, f.word = c;
        else if (c.startsWith(u"cw") || c.startsWith(u"ccw"))
            f.action = Action::Turn, f.word = c;
        else if (c == u"paste")
            f.action = Action::Paste;
        else if (c == u"new")
            f.action = Action::New;
        else if (c == u"canvas" && w.size() == 3)
            f.action = Action::Canvas, f.canvas = QSize(w[1].toInt(), w[2].toInt());
        else if (c == u"label")
            f.action = Action::Label, f.text = w.mid(3).join(u' ');
    }

    // The last block press, origin of a block release's offset.
    QPointF blockFrom_;
    bool ctrl_ = false;
};

QString Quoted(const QString& text)
{
    return QStringLiteral("“%1”").arg(text);
}

// The prefix picks one of two labels, and the rest of the word is the angle: "cw90" gives 90°.
QString TurnText(const QString& word)
{
    const bool cw = word.startsWith(u"cw");
    return QStringLiteral("%1 %2°").arg(cw ? QStringLiteral("顺转") : QStringLiteral("逆转"),
                                        word.mid(cw ? 2 : 3));
}

} // namespace

// A copy of `first` with the entries of `then` appended. The result is null when either input is
// null.
std::shared_ptr<const StepScript> JoinedScript(const std::shared_ptr<const StepScript>& first,
                                               const std::shared_ptr<const StepScript>& then)
{
    if (!first || !then)
        return nullptr;
    auto joined = std::make_shared<StepScript>(*first);
    joined->entries.insert(joined->entries.end(), then->entries.begin(), then->entries.end());
    return joined;
}

// The start state is kept only at a quiet moment. Otherwise both lists stay empty and ReadStep
// sees only the step's own lines.
void CaptureStart(const Workspace& ws, StepScript* script)
{
    script->quietStart = QuietForSnapshot(ws);
    script->startBefore.clear();
    script->startAfter.clear();
    if (script->quietStart)
        StateEntries(ws, &script->startBefore, &script->startAfter);
}

// The start lists go first, so the step's own lines override the pen they set. A picture entry
// counts only among the step's own entries, and a non-drawing script always reads as a change.
StepFacts ReadStep(const StepScript& script)
{
    StepReader r;
    for (const auto* part : {&script.startBefore, &script.startAfter, &script.entries})
        for (const Entry& e : *part) {
            if (e.kind == Entry::Kind::Line)
                r.Line(e.text);
            else if (e.kind == Entry::Kind::Picture && e.text == u"picture" &&
                     part == &script.entries)
                r.f.action = Action::Picture;
        }
    if (script.kind != StepScript::Kind::Drawing)
        r.f.action = Action::Change;
    return r.f;
}

QString ShortToolName(int tool)
{
    if (tool == kFillTool)
        return QStringLiteral("填充");
    if (tool == kTextTool)
        return QStringLiteral("文字");
    if (tool == kSelectionTool)
        return QStringLiteral("选取");
    // Other tools are named by their tooltip up to the first full-width comma, or by the whole
    // tooltip when it has none.
    const QString tip = ToolTooltip(tool);
    const qsizetype comma = tip.indexOf(u'，');
    return comma < 0 ? tip : tip.left(comma);
}

QString StepRowText(const StepScript& script)
{
    // Changed and removed steps are labelled by their target step number without reading any
    // lines.
    if (script.kind == StepScript::Kind::Changed)
        return QStringLiteral("修改第 %1 步").arg(script.target);
    if (script.kind == StepScript::Kind::Removed)
        return QStringLiteral("删除第 %1 步").arg(script.target);
    const StepFacts f = ReadStep(script);
    switch (f.action) {
    case Action::Drag:
        return QStringLiteral("%1 %2–%3")
            .arg(ShortToolName(f.tool), Pair(f.press), Pair(f.release));
    case Action::Click:
        return QStringLiteral("%1 %2").arg(ShortToolName(f.tool), Pair(f.press));
    case Action::Text:
        return QStringLiteral("文字 %1").arg(Quoted(f.text));
    case Action::Block:
        return QStringLiteral("%1 → %2").arg(f.word == u"copy" ? QStringLiteral("复制选区")
                                                               : QStringLiteral("平移选区"),
                                             Pair(f.release));
    case Action::Nudge:
        return QStringLiteral("微移选区 → %1").arg(Pair(f.nudge));
    case Action::Flip:
        return f.word == u"flip-h" ? QStringLiteral("平翻选区") : QStringLiteral("竖翻选区");
    case Action::Turn:
        return TurnText(f.word);
    case Action::Remove:
        return f.word == u"cut" ? QStringLiteral("剪切选区") : QStringLiteral("删除选区");
    case Action::Paste:
        return QStringLiteral("粘贴");
    case Action::Picture:
        return QStringLiteral("打开图片");
    case Action::Canvas:
        return QStringLiteral("画布大小 %1 × %2").arg(f.canvas.width()).arg(f.canvas.height());
    case Action::New:
        return QStringLiteral("新建图像");
    case Action::Label:
        return QStringLiteral("标注 %1").arg(Quoted(f.text));
    // A change, or no action at all, falls through to the generic label below.
    case Action::Change:
    case Action::None:
        break;
    }
    return QStringLiteral("步骤");
}

} // namespace lanqing
