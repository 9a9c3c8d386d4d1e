/*
 * Parses, prints and applies changes to one recorded step's script lines. ParseStepChanges splits
 * a line into StepChange values, and StepChangeLine writes them back in the same words.
 * ApplyStepChange edits a step's entries in place: a drag or text change rewrites the lines around
 * the step's last press, while a pen change inserts a setting line just before that press.
 * ReadStep supplies the facts that decide which changes a step accepts.
 */
#include "history/step_script.h"

#include "workspace/picker.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>

namespace lanqing {

namespace {

using Entry = ActionRecord::Entry;
using What = StepChange::What;

// The first word of a line entry, trimmed, so "  press 3 4" gives "press". Entries of other kinds
// give an empty word, so Move and Picture entries never match a command.
QString CommandOf(const Entry& e)
{
    if (e.kind != Entry::Kind::Line)
        return {};
    const QString t = e.text.trimmed();
    const qsizetype blank = t.indexOf(u' ');
    return blank < 0 ? t : t.left(blank);
}

Entry LineEntry(const QString& text)
{
    Entry e;
    e.text = text;
    return e;
}

// Accepts a number only when it parses, is finite and lies within a million either way: "1e7",
// "nan" and "inf" are refused.
bool Finite(const QString& word, double* v)
{
    bool ok = false;
    *v = word.toDouble(&ok);
    return ok && std::isfinite(*v) && std::abs(*v) <= 1e6;
}

// Needs exactly one word after the command, an integer from 1 to `most`. With any other word count
// `index` becomes 0 and the check fails; "line-style 7" against 6 fails too.
bool ParseNumbered(const QStringList& w, int most, int* index, QString* error)
{
    bool ok = false;
    *index = w.size() == 2 ? w[1].toInt(&ok) : 0;
    if (ok && *index >= 1 && *index <= most)
        return true;
    *error = QStringLiteral("%1 needs a button number 1-%2").arg(w.first()).arg(most);
    return false;
}

// The index of the first entry whose command is `command`, from `from`; -1 for none.
qsizetype Find(const std::vector<Entry>& entries, const QString& command, qsizetype from = 0)
{
    for (qsizetype i = from; i < qsizetype(entries.size()); ++i)
        if (CommandOf(entries[std::size_t(i)]) == command)
            return i;
    return -1;
}

qsizetype FindLast(const std::vector<Entry>& entries, const QString& command)
{
    for (qsizetype i = qsizetype(entries.size()) - 1; i >= 0; --i)
        if (CommandOf(entries[std::size_t(i)]) == command)
            return i;
    return -1;
}

// Removes matching entries within [from, to) only and keeps the rest in order. Every entry from
// `to` on moves down by the count removed, so indices found before the call are stale after it.
void Remove(std::vector<Entry>* entries, qsizetype from, qsizetype to,
            const std::function<bool(const Entry&)>& which)
{
    auto b = entries->begin() + from, e = entries->begin() + to;
    entries->erase(std::remove_if(b, e, which), e);
}

// Rewrites the last press and the first release after it with the new points, passed through
// float. Between them it leaves a single Move entry to the release point.
bool ChangeDrag(const StepChange& c, const StepFacts& f, std::vector<Entry>* entries,
                QString* error)
{
    const qsizetype press = FindLast(*entries, QStringLiteral("press"));
    const qsizetype release = press < 0 ? -1 : Find(*entries, QStringLiteral("release"), press);
    // Refused when no release follows the last press, and for a text step even when one does.
    if (release < 0 || f.action == StepFacts::Action::Text) {
        *error = QStringLiteral("the step has no drag to change");
        return false;
    }
    if (f.tool == kFreehandTool || f.tool == kEraserTool) {
        *error = QStringLiteral("a freehand or eraser stroke keeps its path: draw it again");
        return false;
    }
    auto at = [](const char* word, const QPointF& p) {
        return LineEntry(QStringLiteral("%1 %2 %3")
                             .arg(QLatin1StringView(word), ActionRecord::Number(float(p.x())),
                                  ActionRecord::Number(float(p.y()))));
    };
    (*entries)[std::size_t(press)] = at("press", c.press);
    (*entries)[std::size_t(release)] = at("release", c.release);
    // Only the last move of a figure's drag counts: one to the release.
    Remove(entries, press + 1, release,
           [](const Entry& e) { return e.kind == Entry::Kind::Move || CommandOf(e) == u"move"; });
    // The release moved down when the moves were removed, so it is looked up again. With the press
    // at 5, moves at 6 and 7 and the release at 8, the release is at 6 after removal; the Move
    // goes in at 6 and the release ends at 7.
    const qsizetype r = Find(*entries, QStringLiteral("release"), press);
    Entry move;
    move.kind = Entry::Kind::Move;
    move.x = float(c.release.x());
    move.y = float(c.release.y());
    entries->insert(entries->begin() + r, move);
    return true;
}

// Between the last press and the next text-ok line, it replaces either the size lines or the text
// lines with one new line.
bool ChangeText(const StepChange& c, std::vector<Entry>* entries, QString* error)
{
    const qsizetype press = FindLast(*entries, QStringLiteral("press"));
    const qsizetype ok = press < 0 ? -1 : Find(*entries, QStringLiteral("text-ok"), press);
    if (ok < 0) {
        *error = QStringLiteral("the step writes no text");
        return false;
    }
    const bool size = c.what == What::TextSize;
    Remove(entries, press + 1, ok, [size](const Entry& e) {
        const QString w = CommandOf(e);
        return size ? w == u"text-size" : w.startsWith(u"text-entry") || w == u"text-symbol";
    });
    // Text that ActionRecord::PlainText refuses is written encoded, and the step reader decodes
    // text-entry-encoded lines.
    const QString line =
        size ? QStringLiteral("text-size %1").arg(c.text)
        : ActionRecord::PlainText(c.text)
            ? QStringLiteral("text-entry %1").arg(c.text)
            : QStringLiteral("text-entry-encoded %1").arg(ActionRecord::EncodeText(c.text));
    // A size goes right after the press. Text goes just before text-ok, which is looked up again
    // because the removal shifted it.
    const qsizetype at = size ? press + 1 : Find(*entries, QStringLiteral("text-ok"), press);
    entries->insert(entries->begin() + at, LineEntry(line));
    return true;
}

} // namespace

bool ParseStepChange(const QString& line, StepChange* c, QString* error)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList w = line.trimmed().split(blanks, Qt::SkipEmptyParts);
    const QString command = w.value(0);
    // Keeps the line after the command word with its inner spacing, so text and font values stay
    // unsplit.
    const QString rest = line.trimmed().mid(command.size()).trimmed();
    if (command == u"drag") {
        double v[4];
        for (int i = 0; i < 4; ++i)
            if (w.size() != 5 || !Finite(w[i + 1], &v[i])) {
                *error = QStringLiteral("drag needs X1 Y1 X2 Y2");
                return false;
            }
        c->what = What::Drag;
        c->press = QPointF(float(v[0]), float(v[1]));
        c->release = QPointF(float(v[2]), float(v[3]));
        return true;
    }
    if (command == u"line-style" || command == u"fill-style") {
        c->what = command == u"line-style" ? What::LineStyle : What::FillStyle;
        return ParseNumbered(w, c->what == What::LineStyle ? 6 : 8, &c->index, error);
    }
    if (command == u"color") {
        bool ok = false;
        // Needs one word with a 0x prefix and a hex value no more than 0xFFFFFF, so "0x1000000"
        // and "FF0000" are refused.
        const uint v = w.size() == 2 && w[1].startsWith(u"0x") ? w[1].mid(2).toUInt(&ok, 16) : 0;
        if (!ok || v > 0xFFFFFF) {
            *error = QStringLiteral("color needs one colour 0xBBGGRR");
            return false;
        }
        c->what = What::Colour;
        c->colour = Colour(v);
        return true;
    }
    // A picker change keeps one to three words as given. ApplyStepChange checks only that the
    // step's tool prompts.
    if (command == u"picker" && w.size() >= 2 && w.size() <= 4) {
        c->what = What::Picker;
        c->words = w.mid(1);
        return true;
    }
    const bool text = command == u"text-entry", size = command == u"text-size";
    if ((text || size || command == u"font") && !rest.isEmpty()) {
        c->what = text ? What::Text : size ? What::TextSize : What::Font;
        c->text = rest;
        return true;
    }
    *error = QStringLiteral("'%1' is no change of a step (drag, line-style, fill-style, color, "
                            "picker, text-entry, text-size or font)")
                 .arg(line.trimmed());
    return false;
}

// Parses each part and appends it to `changes`. The first bad part stops the loop with its error,
// and the parts before it stay appended.
bool ParseStepChanges(const QString& line, std::vector<StepChange>* changes, QString* error)
{
    QString rest = line.trimmed();
    while (!rest.isEmpty()) {
        QString part = rest;
        const qsizetype semi = rest.indexOf(QStringLiteral(" ; "));
        // A text entry takes all the rest of the line, so its text may hold " ; ". For example,
        // "color 0x0000FF ; text-entry a ; b" gives a colour change and the text "a ; b".
        if (rest.startsWith(QStringLiteral("text-entry ")) || semi < 0) {
            rest.clear();
        } else {
            part = rest.left(semi);
            rest = rest.mid(semi + 3).trimmed();
        }
        StepChange c;
        if (!ParseStepChange(part, &c, error))
            return false;
        changes->push_back(c);
    }
    // A blank line parses to nothing and fails.
    if (changes->empty())
        *error = QStringLiteral("no change given");
    return !changes->empty();
}

QString StepChangesLine(const std::vector<StepChange>& changes)
{
    QStringList parts;
    for (const StepChange& c : changes)
        parts << StepChangeLine(c);
    return parts.join(QStringLiteral(" ; "));
}

// Writes a change in the words ParseStepChange reads. Numbers pass through float like recorded
// lines, and text is written as given, never encoded.
QString StepChangeLine(const StepChange& c)
{
    auto n = [](double v) { return ActionRecord::Number(float(v)); };
    switch (c.what) {
    case What::Drag:
        return QStringLiteral("drag %1 %2 %3 %4")
            .arg(n(c.press.x()), n(c.press.y()), n(c.release.x()), n(c.release.y()));
    case What::LineStyle:
        return QStringLiteral("line-style %1").arg(c.index);
    case What::FillStyle:
        return QStringLiteral("fill-style %1").arg(c.index);
    case What::Colour:
        return QStringLiteral("color %1").arg(ActionRecord::ColourWord(c.colour));
    case What::Picker:
        return QStringLiteral("picker %1").arg(c.words.join(u' '));
    case What::Text:
        return QStringLiteral("text-entry %1").arg(c.text);
    case What::TextSize:
        return QStringLiteral("text-size %1").arg(c.text);
    case What::Font:
        return QStringLiteral("font %1").arg(c.text);
    }
    // Reached only for a `what` outside the listed cases.
    return {};
}

// Reads the facts from the whole script, start state included, but edits only `entries`. Pen
// changes need a drawn figure. A picker change also needs a tool that prompts, and a font change
// needs a text step.
bool ApplyStepChange(const StepChange& c, const StepScript& script, std::vector<Entry>* entries,
                     QString* error)
{
    const StepFacts f = ReadStep(script);
    const bool figure = f.action == StepFacts::Action::Drag ||
                        f.action == StepFacts::Action::Click || f.action == StepFacts::Action::Text;
    if (c.what == What::Drag)
        return ChangeDrag(c, f, entries, error);
    if (c.what == What::Text || c.what == What::TextSize)
        return ChangeText(c, entries, error);
    // Only drag, click and text steps pass, and a selection-tool step is refused as well.
    if (!figure || f.tool == kSelectionTool) {
        *error = QStringLiteral("the step draws with no pen to change");
        return false;
    }
    if (c.what == What::Picker && !Picker::Prompts(f.tool)) {
        *error = QStringLiteral("the step's tool (%1) takes no counts").arg(f.tool);
        return false;
    }
    if (c.what == What::Font && f.action != StepFacts::Action::Text) {
        *error = QStringLiteral("the step writes no text");
        return false;
    }
    // The pen as the change sets it, just before the press that uses it.
    const qsizetype press = FindLast(*entries, QStringLiteral("press"));
    // Placed after any earlier pen lines of the step, so the inserted setting is the one this
    // press uses.
    entries->insert(entries->begin() + press, LineEntry(StepChangeLine(c)));
    return true;
}

} // namespace lanqing
