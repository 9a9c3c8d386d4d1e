/*
 * Tests how drawings left in a recovery folder are offered back. Leave runs a script in its own
 * BatchRunner, writes that drawing's record as a recovery file stamped with a given time
 * (optionally followed by raw bytes that damage it), and sets the file's times to match. Answers
 * replays queued replies and records each question and error. OfferTest wires a temporary folder,
 * an editor and its journal into OfferRecovery. The last tests run the same offer through the
 * window at start-up and check the question box itself.
 */
#include "app/main_window.h"
#include "app/window_questions.h"
#include "batch/batch.h"
#include "batch/drawing_files.h"
#include "recovery/journal.h"
#include "recovery/recovery_file.h"
#include "recovery/recovery_offer.h"
#include "test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace lanqing;
using namespace lanqing::test;

namespace {

void Execute(BatchRunner& r, const QString& lines)
{
    // ASSERT_TRUE inside a void helper returns only from this helper, so a failed script does not
    // stop the calling test by itself.
    QString error;
    ASSERT_TRUE(r.RunScript(lines, QStringLiteral("test"), &error)) << error.toStdString();
}

// Answers from the test; records what was asked and shown.
struct Answers : UserQuestions
{
    // Replies are used in order, one per question asked.
    std::deque<RecoveryAnswer> recover;
    // Cancel unless a test sets it, so a changed drawing is kept by default.
    Answer save = Answer::Cancel;
    // The times the questions showed, in the order asked, so tests can check both the order and
    // the time shown.
    std::vector<QDateTime> asked;
    QStringList errors;

    RecoveryAnswer AskRecover(const QDateTime& when) override
    {
        asked.push_back(when);
        // An empty queue answers Later, which leaves the file where it is; a test that queues
        // nothing gets this for every question.
        if (recover.empty())
            return RecoveryAnswer::Later;
        const RecoveryAnswer a = recover.front();
        recover.pop_front();
        return a;
    }
    // The flag passed in is ignored; every save question gets the same reply.
    Answer AskSaveChanges(bool) override { return save; }
    std::optional<QString> AskOpenFileName() override { return std::nullopt; }
    std::optional<QString> AskSaveFileName() override { return std::nullopt; }
    void ShowError(const QString& message) override { errors << message; }
};

// A drawing and the file a crashed window would have left of it.
struct Left
{
    // Copied because the runner that drew it is destroyed when Leave returns.
    QImage canvas;
    // The history position after the script, to compare with the recovered editor's.
    std::size_t steps = 0;
    QString path;
};

void SetTime(const QString& path, const QDateTime& when)
{
    // Sets both the access and the modification time, to the whole second.
    utimbuf times{when.toSecsSinceEpoch(), when.toSecsSinceEpoch()};
    ::utime(QFile::encodeName(path).constData(), &times);
}

Left Leave(const QString& folder, const QString& name, const QString& lines, const QDateTime& when,
           const QByteArray& tail = {})
{
    BatchRunner r;
    Execute(r, lines);
    // The folder may not exist yet.
    QDir().mkpath(folder);
    Left left{r.editor().CanvasImage().copy(), r.editor().History().Position(),
              QDir(folder).filePath(name)};
    QFile f(left.path);
    f.open(QIODevice::WriteOnly);
    // The tail goes after the complete recovery text, so the drawing's own steps stay whole ahead
    // of it.
    f.write(RecoveryText(r.editor().Record().Entries(), true, when) + tail);
    f.close();
    SetTime(left.path, when);
    return left;
}

struct OfferTest : ::testing::Test
{
    QTemporaryDir dir;
    // Members are initialised in declaration order: dir must exist before folder is built from it,
    // and editor before the journal that takes it.
    QString folder = dir.filePath(QStringLiteral("recovery"));
    Answers answers;
    BatchRunner runner;
    Editor& editor = runner.editor();
    // The journal's own file sits outside the recovery folder, so it is never offered back here.
    RecoveryJournal journal{editor, dir.filePath(QStringLiteral("own"))};

    // Each call reads the folder again; tests call it several times on the same editor.
    void Offer() { OfferRecovery(folder, editor, answers, ScriptDrawings(), journal); }
};

// The same fixed times go into the files and into the expected questions.
const QDateTime kMonday(QDate(2026, 12, 7), QTime(10, 15));
const QDateTime kTuesday(QDate(2026, 12, 8), QTime(16, 40));

} // namespace

// Newest first; "恢复" brings the drawing back, changed, with every step of
// its history; "放弃" deletes the file.
TEST_F(OfferTest, AsksNewestFirstAndRecoversTheDrawingWithItsHistory)
{
    const Left older = Leave(folder, QStringLiteral("a.lqs"),
                             QStringLiteral("tool 9\ndrag 10 10 200 200\n"), kMonday);
    const Left newer = Leave(folder, QStringLiteral("b.lqs"),
                             QStringLiteral("tool 7\ndrag 10 10 100 80\ncolor 0x0000FF\n"
                                            "tool 20\ndrag 120 20 220 120\ntool 12\n"
                                            "drag 300 30 380 160\nundo\n"),
                             kTuesday);
    // The first reply goes to the newest file, b.lqs, which is recovered; a.lqs is discarded.
    answers.recover = {RecoveryAnswer::Recover, RecoveryAnswer::Discard};
    Offer();
    ASSERT_EQ(answers.asked.size(), 2u);
    EXPECT_EQ(answers.asked[0], kTuesday);
    EXPECT_EQ(answers.asked[1], kMonday);
    EXPECT_TRUE(answers.errors.isEmpty()) << answers.errors.join(u'\n').toStdString();

    EXPECT_TRUE(SamePixels(editor.CanvasImage(), newer.canvas));
    EXPECT_TRUE(editor.ws().state.ImageChanged);
    EXPECT_EQ(editor.ws().caption, QStringLiteral("※岚青※～～恢复的图像"));
    // The script ends with undo, so one recovered step lies beyond the current position.
    EXPECT_TRUE(editor.ws().commands.Enabled(Command::Redo)) << "the step undone comes too";
    ASSERT_EQ(editor.History().Position(), newer.steps);
    // Every earlier state counts as changed, and undoing them all reaches the blank canvas.
    while (editor.Undo())
        EXPECT_TRUE(editor.ws().state.ImageChanged) << "no state of it was saved";
    EXPECT_TRUE(IsAllWhite(editor.CanvasImage()));

    EXPECT_FALSE(QFile::exists(newer.path)) << "recovered: the window keeps it now";
    EXPECT_FALSE(QFile::exists(older.path)) << "discarded";
    EXPECT_FALSE(journal.Path().isEmpty()) << "in the window's own file";
}

// A question left unanswered leaves the file; so does a changed picture
// whose save question is cancelled.
TEST_F(OfferTest, KeepsTheFileWhenTheAnswerIsNotGiven)
{
    const Left left = Leave(folder, QStringLiteral("a.lqs"),
                            QStringLiteral("tool 9\ndrag 10 10 200 200\n"), kMonday);
    // Nothing queued, so the one question gets Later.
    Offer();
    EXPECT_EQ(answers.asked.size(), 1u);
    EXPECT_TRUE(QFile::exists(left.path));

    // Drawing here makes the window's own picture changed, so recovering must first ask whether to
    // save it.
    Execute(runner, QStringLiteral("tool 7\ndrag 300 10 400 100\n"));
    const QImage mine = editor.CanvasImage().copy();
    answers.recover = {RecoveryAnswer::Recover};
    // Cancel on the save question stops the recovery: the window's drawing and the file both stay.
    answers.save = Answer::Cancel;
    Offer();
    EXPECT_TRUE(SamePixels(editor.CanvasImage(), mine));
    EXPECT_TRUE(QFile::exists(left.path));

    answers.recover = {RecoveryAnswer::Recover};
    // No drops the window's drawing, so the recovered one replaces it and its file goes.
    answers.save = Answer::No;
    Offer();
    EXPECT_TRUE(SamePixels(editor.CanvasImage(), left.canvas));
    EXPECT_FALSE(QFile::exists(left.path));
}

// What cannot come back is said and set aside as ".bad", never a crash or a
// hang, and the window's drawing stays. A file cut off in its last batch
// comes back as far as it is whole.
TEST_F(OfferTest, SetsAsideWhatItCannotRecover)
{
    const QString lines = QStringLiteral("tool 7\ndrag 10 10 100 80\n");
    struct Case
    {
        const char* name;
        QByteArray content; // empty: left by a drawing, with `tail`
        QByteArray tail;
        bool asked;
        const char* said;
    };
    // The first three files are refused before any question; the last two are asked about and fail
    // only while being read.
    const Case kCases[] = {
        {"picture.lqs",
         QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(100, 'x'),
         {},
         false,
         "不是岚青的图稿"},
        {"empty.lqs", QByteArray(), QByteArray(), false, "不是岚青的图稿"},
        {"broken.lqs",
         QByteArray(kDrawingScriptMagic) + "\ntool 7\ndrag 1 1 9 9\n",
         {},
         false,
         "不完整"},
        {"damaged.lqs", {}, "drag 1 2\n# kept 2026-12-08T16:40:00.000\n", true, "已损坏"},
        {"cut.lqs", {}, "tool 9\ndrag 120 20 2", true, "末尾不完整"},
    };
    for (const Case& c : kCases) {
        const QString name = QString::fromUtf8(c.name);
        QString path = QDir(folder).filePath(name);
        QImage wholePart;
        // empty.lqs has neither content nor tail, so it falls to the else branch and is written as
        // a zero-length file.
        if (c.content.isEmpty() && !c.tail.isEmpty()) {
            // The canvas of the whole lines only; the cut case must come back to exactly this.
            wholePart = Leave(folder, name, lines, kMonday, c.tail).canvas;
        } else {
            QDir().mkpath(folder);
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(c.content);
        }
        Answers fresh;
        // Fresh answers per case, so the single-error check counts only this case's errors.
        answers = fresh;
        answers.recover = {RecoveryAnswer::Recover};
        const QImage before = editor.CanvasImage().copy();
        Offer();
        EXPECT_EQ(!answers.asked.empty(), c.asked) << c.name;
        ASSERT_EQ(answers.errors.size(), 1) << c.name;
        EXPECT_TRUE(answers.errors[0].contains(QString::fromUtf8(c.said)))
            << answers.errors[0].toStdString();
        EXPECT_TRUE(answers.errors[0].contains(name + QStringLiteral(".bad")))
            << answers.errors[0].toStdString();
        EXPECT_FALSE(QFile::exists(path)) << c.name;
        EXPECT_TRUE(QFile::exists(path + QStringLiteral(".bad"))) << c.name;
        const bool cut = QByteArray(c.name) == "cut.lqs";
        EXPECT_TRUE(SamePixels(editor.CanvasImage(), cut ? wholePart : before)) << c.name;
        // Starts a new drawing between cases, answering no to any save question, so each case's
        // before image is a fresh canvas.
        Execute(runner, QStringLiteral("answer no\nnew\n"));
    }
    // Every file was renamed to .bad, so nothing is left to offer.
    EXPECT_TRUE(DrawingsLeftIn(folder).empty()) << "none offered again";
}

// A file beyond what a script may be is refused before it is read.
TEST_F(OfferTest, AHugeFileIsSetAsideUnread)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("huge.lqs"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(kDrawingScriptMagic);
    // One byte over the limit, with the magic at the start so only the size can be the reason.
    f.resize(kMaxDrawingBytes + 1);
    f.close();
    answers.recover = {RecoveryAnswer::Recover};
    Offer();
    // Refused before the question, so nothing is asked.
    EXPECT_TRUE(answers.asked.empty());
    ASSERT_EQ(answers.errors.size(), 1);
    EXPECT_TRUE(answers.errors[0].contains(QStringLiteral("太大")))
        << answers.errors[0].toStdString();
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".bad")));
}

// The window asks at start, with the time, and the drawing comes back into it.
TEST(WindowRecovery, TheWindowAsksAtStartAndTakesTheDrawingBack)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("recovery"));
    const Left left = Leave(folder, QStringLiteral("drawing-1.lqs"),
                            QStringLiteral("tool 7\ndrag 10 10 200 150\n"), kTuesday);
    Answers answers;
    answers.recover = {RecoveryAnswer::Recover};
    MemoryClipboard clipboard;
    ImageDraw window(&answers, &clipboard);
    window.StartRecovery(folder);
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(answers.asked[0], kTuesday);
    EXPECT_TRUE(SamePixels(window.editor().CanvasImage(), left.canvas));
    // The leading star in the title marks the recovered drawing as changed.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("*※岚青※～～恢复的图像")) << "marked changed";
    EXPECT_TRUE(window.editor().ws().commands.Enabled(Command::Undo));
    ASSERT_NE(window.Journal(), nullptr);
    window.Journal()->Settle();
    // One file left: the window's own, which has replaced the old one.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.lqs")}, QDir::Files).size(), 1)
        << "the window's own file, and not the old one";
}

// A file named on the command line comes after the drawings to recover,
// and asks before it replaces one that came back: Cancel keeps it, and its
// recovery file with it.
TEST(WindowRecovery, AFileNamedAtStartAsksBeforeReplacingTheRecoveredDrawing)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("recovery"));
    const Left left = Leave(folder, QStringLiteral("drawing-1.lqs"),
                            QStringLiteral("tool 7\ndrag 10 10 200 150\n"), kTuesday);
    BatchRunner other;
    const QString picture = dir.filePath(QStringLiteral("other.png"));
    // A separate runner draws and saves the picture that the window is asked to open.
    Execute(other, QStringLiteral("tool 9\ndrag 30 30 90 90\nsave %1\n").arg(picture));
    Answers answers;
    answers.recover = {RecoveryAnswer::Recover};
    // Cancel on the save question keeps the recovered drawing instead of the opened picture.
    answers.save = Answer::Cancel;
    MemoryClipboard clipboard;
    ImageDraw window(&answers, &clipboard);
    window.StartRecovery(folder);
    window.OpenAtStart(picture);
    EXPECT_TRUE(SamePixels(window.editor().CanvasImage(), left.canvas));
    EXPECT_TRUE(window.editor().ws().state.ImageChanged);
    window.Journal()->Settle();
    // The recovered drawing's file is still there after the cancelled open.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.lqs")}, QDir::Files).size(), 1);

    answers.save = Answer::No;
    // Opening again with No replaces the drawing with the saved picture.
    window.OpenAtStart(picture);
    EXPECT_TRUE(SamePixels(window.editor().CanvasImage(), other.editor().CanvasImage()));
}

// The window's question has the two answers and no way round them.
TEST(WindowRecovery, TheQuestionOffersRecoverAndDiscard)
{
    QWidget window;
    window.show();
    WindowQuestions questions(&window);
    QString text;
    QStringList buttons;
    bool openAfterEscape = false;
    // AskRecover blocks in the box's own event loop; a zero timer runs inside that loop once the
    // box is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        text = box->text();
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        QTest::keyClick(box, Qt::Key_Escape);
        // Escape must not close the box; it is still visible afterwards.
        openAfterEscape = box->isVisible();
        // Clicking 放弃 is the only way the box closes here, and it answers Discard.
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QStringLiteral("放弃"))
                b->click();
    });
    EXPECT_EQ(questions.AskRecover(kTuesday), RecoveryAnswer::Discard);
    EXPECT_EQ(text, QStringLiteral("发现未保存的图像（2026年12月8日 16:40），是否恢复？"));
    // Sorted because the order of the buttons depends on the platform's style.
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({QStringLiteral("恢复"), QStringLiteral("放弃")}));
    EXPECT_TRUE(openAfterEscape);
}
