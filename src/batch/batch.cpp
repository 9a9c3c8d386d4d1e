/*
 * Runs batch scripts against one editor. RunBatchFile reads the script under size caps and hands
 * it to RunScript, which splits it into lines, checks each line's length and passes it to RunLine.
 * RunLine strips the comment and refuses file commands while files are not allowed. It then
 * dispatches through Run, which tries the edit, record and step commands before the drawing
 * commands here. ScriptedQuestions answers the editor's questions and dialogs from queues the
 * script fills, and any problem it records during a command turns that line into an error. Such a
 * problem counts even when the command itself reported success.
 */
#include "batch/batch.h"

#include "batch/drawing_files.h"
#include "batch/replay.h"
#include "batch/script_lines.h"
#include "document/files.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace lanqing {

// Answers are taken in the order the script queued them. With nothing queued, the result is
// Cancel, so the editor backs off, and the recorded problem makes RunLine fail this line.
Answer ScriptedQuestions::AskSaveChanges(bool)
{
    if (answers_.empty()) {
        problem_ = QStringLiteral("the save question has no answer (queue one with "
                                  "'answer yes|no|cancel' before this line)");
        return Answer::Cancel;
    }
    const Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

namespace {

// Shared by the open and save dialogs. A queued null name means the dialog was cancelled, so no
// value is returned and no problem is recorded. An empty queue gives no value but records a
// problem naming the command; for "save" it points to 'save-as FILE'.
std::optional<QString> TakeName(std::deque<QString>& names, QString* problem, const char* command)
{
    if (names.empty()) {
        *problem = QStringLiteral("the %1 dialog has no file in a script (queue one with "
                                  "'%1-as FILE', or '%1-as' alone to cancel it)")
                       .arg(QLatin1StringView(command));
        return std::nullopt;
    }
    const QString name = names.front();
    names.pop_front();
    // Only a null string cancels. RunDialogCommand queues QString() for a bare 'save-as' or
    // 'open-as'; a non-null name is returned as it stands.
    if (name.isNull())
        return std::nullopt;
    return name;
}

} // namespace

std::optional<QString> ScriptedQuestions::AskOpenFileName()
{
    return TakeName(openNames_, &problem_, "open");
}

std::optional<QString> ScriptedQuestions::AskSaveFileName()
{
    return TakeName(saveNames_, &problem_, "save");
}

// Uses the save-name queue, so a cancelled or missing name returns before any target is built. The
// first filter of the save dialog decides the format.
std::optional<SaveTarget> ScriptedQuestions::AskSaveTarget()
{
    const std::optional<QString> name = AskSaveFileName();
    if (!name)
        return std::nullopt;
    return SaveTargetFor(*name, DialogFilters(kSaveDialogFilter).front());
}

// The editor keeps a pointer to questions_. questions_ is declared before editor_ in the class, so
// it is constructed first and is ready when the editor gets it.
BatchRunner::BatchRunner(bool replay) : editor_(&questions_)
{
    // A replay records what its steps are made of, for a change of a step
    // it replays, but never restarts from a snapshot of its own.
    editor_.SetRecordRestarts(!replay);
    editor_.SetReplayers(&ScriptReplayers());
    editor_.SetDrawingPlayer(&ScriptDrawings());
}

namespace {

bool Number(const QString& word, double* value)
{
    bool ok = false;
    const double v = word.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

bool ParseButton(const QString& word, MouseButton* button)
{
    if (word == u"left")
        *button = MouseButton::Left;
    else if (word == u"right")
        *button = MouseButton::Right;
    else if (word == u"middle")
        *button = MouseButton::Middle;
    else
        return false;
    return true;
}

// A "0x" prefix selects hex, and anything else is read as decimal; "0x0000FF" and "255" give the
// same colour. Values above 24 bits are refused, and a bare "0x" fails because nothing follows the
// prefix.
bool ParseColour(const QString& word, Colour* colour)
{
    bool ok = false;
    const qulonglong v = word.startsWith(u"0x", Qt::CaseInsensitive)
                             ? word.mid(2).toULongLong(&ok, 16)
                             : word.toULongLong(&ok, 10);
    if (!ok || v > 0xFFFFFF)
        return false;
    *colour = static_cast<Colour>(v);
    return true;
}

} // namespace

// A '#' anywhere cuts the rest of the line, including inside a label's text. After trimming, a
// non-empty text always yields at least one word, so words.first() below is valid.
bool BatchRunner::RunLine(const QString& line, QString* error)
{
    QString text = line;
    const qsizetype hash = text.indexOf(u'#');
    if (hash >= 0)
        text.truncate(hash);
    text = text.trimmed();
    if (text.isEmpty())
        return true;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = text.split(blanks, Qt::SkipEmptyParts);
    // rest is everything after the command word, trimmed only at its ends, so file names and label
    // texts keep their inner spaces.
    const QString rest = text.mid(words.first().size()).trimmed();
    if (!filesAllowed_ && NamesFile(words.first(), rest)) {
        *error = QStringLiteral("%1: a drawing file may not read or write other files")
                     .arg(words.first());
        return false;
    }
    // Clears any problem left from an earlier line, so that only what happens during this command
    // is blamed on it.
    questions_.TakeProblem();
    const bool ran = Run(words, rest, error);
    // A refusal the editor explained (a paste too large) says more than the
    // command's own words.
    const QString problem = questions_.TakeProblem();
    // If Run failed without a problem, Run has already written *error. A recorded problem replaces
    // Run's message, and it fails the line even when Run returned true.
    if (!ran && problem.isEmpty())
        return false;
    if (!problem.isEmpty()) {
        *error = QStringLiteral("%1: %2").arg(words.first(), problem);
        return false;
    }
    return true;
}

// Each helper returns no value when the command is not one of its own, so the first helper that
// returns a value decides the result. Commands that none of them know fall through to the drawing
// commands below.
bool BatchRunner::Run(const QStringList& words, const QString& rest, QString* error)
{
    if (const std::optional<bool> done = RunEditCommand(words, rest, error))
        return *done;
    if (const std::optional<bool> done = RunRecordCommand(words, rest, error))
        return *done;
    if (const std::optional<bool> done = RunStepCommand(words, rest, error))
        return *done;
    const QString& command = words.first();
    auto fail = [&](const QString& why) {
        *error = why;
        return false;
    };
    // Numbers of a command with n required and up to m arguments.
    std::vector<double> numbers;
    // Counts the words after the command. For example, "drag 1 2 3" gives 3, which is fewer than
    // 4, so it fails as missing a number. Each word is parsed in order into numbers, and the first
    // bad one stops the parse.
    auto numbersOf = [&](int required, int most) {
        const int given = static_cast<int>(words.size()) - 1;
        if (given < required)
            return fail(QStringLiteral("%1: missing number (needs %2)").arg(command).arg(required));
        if (given > most)
            return fail(QStringLiteral("%1: too many words").arg(command));
        for (int i = 1; i <= given; ++i) {
            double v = 0;
            if (!Number(words[i], &v))
                return fail(QStringLiteral("%1: '%2' is not a number").arg(command, words[i]));
            numbers.push_back(v);
        }
        return true;
    };
    // A missing button word leaves the button at Left, and only a word that is present but unknown
    // fails.
    auto buttonOf = [&](int index, MouseButton* button) {
        *button = MouseButton::Left;
        if (words.size() > index && !ParseButton(words[index], button))
            return fail(
                QStringLiteral("%1: '%2' is not left, right or middle").arg(command, words[index]));
        return true;
    };
    auto f = [](double v) { return static_cast<float>(v); };

    if (command == u"canvas") {
        if (!numbersOf(2, 2))
            return false;
        // Clamping before lround keeps huge or negative values from overflowing int. For example,
        // 1e12 becomes 1e6, which ResizeCanvas then refuses. The error message quotes the words as
        // written, not the clamped numbers.
        auto side = [](double v) {
            return static_cast<int>(std::lround(std::clamp(v, -1e6, 1e6)));
        };
        if (!editor_.ResizeCanvas(side(numbers[0]), side(numbers[1])))
            return fail(QStringLiteral("canvas: %1 x %2 is larger than a canvas can be "
                                       "(at most %3 pixels a side and %4 pixels in all)")
                            .arg(words[1], words[2])
                            .arg(Canvas::kMaxSide)
                            .arg(Canvas::kMaxPixels));
        return true;
    }
    if (command == u"tool") {
        if (!numbersOf(1, 1))
            return false;
        const double n = numbers[0];
        // Only whole numbers from 0 to 200 are accepted, so "2.5" and "-1" are both refused.
        if (n != std::floor(n) || n < 0 || n > 200)
            return fail(QStringLiteral("tool: %1 is not a tool number 0-200").arg(words[1]));
        editor_.ChooseTool(static_cast<int>(n));
        return true;
    }
    if (command == u"picker") {
        if (words.size() < 2 || words.size() > 4)
            return fail(QStringLiteral("picker: needs one to three texts"));
        // The texts fill SP, SZ and CS in that order, and a missing text leaves its box untouched.
        // The check of at most four words keeps the index inside boxes.
        const PickerBox boxes[] = {PickerBox::SP, PickerBox::SZ, PickerBox::CS};
        for (int i = 1; i < words.size(); ++i)
            editor_.TypePicker(boxes[i - 1], words[i]);
        return true;
    }
    if (command == u"line-style" || command == u"fill-style") {
        if (!numbersOf(1, 1))
            return false;
        // The same parse serves both commands: line styles are numbered 1-6 and fill styles 1-8. A
        // most of 6 therefore means line-style.
        const int most = command == u"line-style" ? 6 : 8;
        const double i = numbers[0];
        if (i != std::floor(i) || i < 1 || i > most)
            return fail(QStringLiteral("%1: button must be 1-%2").arg(command).arg(most));
        if (most == 6)
            editor_.ChooseLineStyle(static_cast<int>(i));
        else
            editor_.ChooseFillStyle(static_cast<int>(i));
        return true;
    }
    if (command == u"color") {
        Colour c = 0;
        if (words.size() != 2 || !ParseColour(words[1], &c))
            return fail(QStringLiteral("color: needs one colour 0xBBGGRR"));
        editor_.PickColour(c);
        return true;
    }
    if (command == u"press" || command == u"release") {
        MouseButton button;
        // The line is at most "press X Y BUTTON". The button is checked first, and then the first
        // three words are taken as the command and its coordinates.
        if (words.size() > 4)
            return fail(QStringLiteral("%1: too many words").arg(command));
        if (!buttonOf(3, &button))
            return false;
        QStringList xy = words.mid(0, std::min<qsizetype>(words.size(), 3));
        if (xy.size() < 3)
            return fail(QStringLiteral("%1: missing number (needs 2)").arg(command));
        double x = 0, y = 0;
        if (!Number(xy[1], &x) || !Number(xy[2], &y))
            return fail(QStringLiteral("%1: coordinates must be numbers").arg(command));
        if (command == u"press")
            editor_.Press(button, f(x), f(y));
        else
            editor_.Release(button, f(x), f(y));
        return true;
    }
    if (command == u"move") {
        if (!numbersOf(2, 2))
            return false;
        editor_.Move(f(numbers[0]), f(numbers[1]));
        return true;
    }
    if (command == u"drag") {
        if (!numbersOf(4, 4))
            return false;
        editor_.Drag({f(numbers[0]), f(numbers[1])}, {f(numbers[2]), f(numbers[3])});
        return true;
    }
    if (command == u"label") {
        double x = 0, y = 0;
        if (words.size() < 4 || !Number(words[1], &x) || !Number(words[2], &y))
            return fail(QStringLiteral("label: needs X Y and a text"));
        // rest starts with X and Y. The pattern removes those two words and the blanks after them,
        // leaving the text with its inner spacing. Requiring four words ensures the text is not
        // empty.
        static const QRegularExpression twoNumbers(QStringLiteral("^\\S+\\s+\\S+\\s+"));
        editor_.Label(f(x), f(y), QString(rest).remove(twoNumbers));
        return true;
    }
    if (command == u"save" || command == u"open") {
        if (rest.isEmpty())
            return fail(QStringLiteral("%1: missing file name").arg(command));
        QString why;
        // A save picks its format from the file name. Either way, the editor explains a failure in
        // why.
        const bool ok = command == u"save" ? editor_.SaveFile(rest, &why, FormatForName(rest))
                                           : editor_.OpenFile(rest, &why);
        return ok ? true : fail(why);
    }
    return fail(QStringLiteral("unknown command '%1'").arg(command));
}

namespace {

// The line as an error message shows it: a very long one is cut, and a NUL
// (which would end the message early) is written out.
QString Shown(const QString& line)
{
    // A line longer than 120 characters is cut to its first 120 plus an ellipsis.
    QString shown = line.trimmed();
    if (shown.size() > 120)
        shown = shown.left(120) + QStringLiteral("…");
    return shown.replace(QChar(0), QStringLiteral("\\0"));
}

// Scripts may come from pipes and devices: reading stops at the cap, and a
// read error ends the run like a bad line.
bool ReadScript(const QString& path, QByteArray* bytes, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read script %1: %2").arg(path, file.errorString());
        return false;
    }
    // Reads 1 MiB at a time and adds each chunk to the weight before the caps are checked again.
    // The loop therefore ends either at the end of the file or once a cap is passed. An empty
    // chunk without an error means the end of input.
    ScriptWeight weight;
    while (weight.TextWithin() && weight.PicturesWithin()) {
        const QByteArray chunk = file.read(qint64(1) << 20);
        if (chunk.isEmpty()) {
            if (file.error() == QFileDevice::NoError)
                return true;
            *error = QStringLiteral("cannot read script %1: %2").arg(path, file.errorString());
            return false;
        }
        weight.Add(chunk);
        bytes->append(chunk);
    }
    *error = weight.TextWithin()
                 ? QStringLiteral("script %1 carries more than %2 MiB of picture data")
                       .arg(path)
                       .arg(kMaxPictureBytes >> 20)
                 : QStringLiteral("script %1 is larger than %2 MiB")
                       .arg(path)
                       .arg(kMaxScriptBytes >> 20);
    return false;
}

} // namespace

// Lines end with LF, CR LF or a lone CR.
bool BatchRunner::RunScript(const QString& text, const QString& scriptName, QString* error)
{
    // Splitting on these endings means a CR LF pair counts as one line end, so reported line
    // numbers match editors on any platform.
    static const QRegularExpression lineEnd(QStringLiteral("\\r\\n|\\r|\\n"));
    const QStringList lines = text.split(lineEnd);
    for (int i = 0; i < lines.size(); ++i) {
        QString why;
        // Picture lines carry inline image data, so they are allowed a longer limit than other
        // lines.
        const qsizetype most = IsPictureLine(lines[i]) ? kMaxPictureLineLength : kMaxLineLength;
        if (lines[i].size() > most)
            why = QStringLiteral("the line is longer than %1 characters").arg(most);
        // A line that is too long is never run, because the non-empty reason short-circuits the
        // call to RunLine. Line numbers in the message count from 1.
        if (!why.isEmpty() || !RunLine(lines[i], &why)) {
            *error = QStringLiteral("%1:%2: %3\n  %4")
                         .arg(scriptName)
                         .arg(i + 1)
                         .arg(why.replace(QChar(0), QStringLiteral("\\0")), Shown(lines[i]));
            return false;
        }
    }
    return true;
}

// Exit codes: 2 when the script cannot be read, 1 when a line fails, and 0 when every line ran.
// Notes are printed even when a line fails, and they come before its error.
int RunBatchFile(const QString& path)
{
    QByteArray bytes;
    QString error;
    if (!ReadScript(path, &bytes, &error)) {
        std::fprintf(stderr, "lanqing: %s\n", error.toLocal8Bit().constData());
        return 2;
    }
    BatchRunner runner;
    const bool ran = runner.RunScript(QString::fromUtf8(bytes), path, &error);
    for (const QString& note : runner.questions().TakeNotes())
        std::fprintf(stderr, "lanqing: note: %s\n", note.toLocal8Bit().constData());
    if (!ran) {
        std::fprintf(stderr, "lanqing: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

} // namespace lanqing
