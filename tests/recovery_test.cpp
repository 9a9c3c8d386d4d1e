#include "batch/batch.h"
#include "batch/drawing_files.h"
#include "platform/file_system.h"
#include "recovery/journal.h"
#include "recovery/recovery_file.h"
#include "recovery/recovery_offer.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace lanqing;
using namespace lanqing::test;

namespace {

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Execute(BatchRunner& r, const QString& lines)
{
    QString error;
    ASSERT_TRUE(r.RunScript(lines, QStringLiteral("test"), &error)) << error.toStdString();
}

// The canvas a script gives in the batch mode.
QImage Played(const QByteArray& script)
{
    BatchRunner r;
    QString error;
    EXPECT_TRUE(r.RunScript(QString::fromUtf8(script), QStringLiteral("file"), &error))
        << error.toStdString();
    return r.editor().CanvasImage().copy();
}

QStringList DrawingsIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.lqs")}, QDir::Files);
}

// A file system whose disk is full while `full` is set.
struct FillingDisk : FileSystem
{
    std::atomic<bool> full{false};
    int Write(int fd, const char* data, std::size_t size, std::size_t* written) override
    {
        if (!full)
            return FileSystem::Write(fd, data, size, written);
        // Half of it goes in, then the disk is full.
        FileSystem::Write(fd, data, size / 2, written);
        return ENOSPC;
    }
};

// An editor as the window drives it, with its recovery file.
struct JournalTest : ::testing::Test
{
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("recovery"));
    FillingDisk disk;
    BatchRunner runner;
    Editor& editor = runner.editor();
    std::unique_ptr<RecoveryJournal> journal =
        std::make_unique<RecoveryJournal>(editor, folder, &disk);

    // The lines, then the time the window's timer gives the journal.
    void Step(const QString& lines)
    {
        Execute(runner, lines);
        journal->Update();
        journal->Settle();
    }
    QByteArray File() const { return Read(journal->Path()); }
};

} // namespace

// The file holds the drawing while it counts as changed, growing by what
// each step added; a save, or Undo back to the state saved, removes it.
TEST_F(JournalTest, KeepsTheChangedDrawingStepByStep)
{
    Step(QStringLiteral("tool 3\n"));
    EXPECT_TRUE(journal->Path().isEmpty()) << "nothing to lose yet";
    Step(QStringLiteral("tool 7\ndrag 10 10 100 80\n"));
    const QByteArray first = File();
    ASSERT_TRUE(first.startsWith(kDrawingScriptMagic));
    EXPECT_TRUE(first.endsWith('\n'));
    EXPECT_TRUE(SamePixels(Played(first), editor.CanvasImage()));
    EXPECT_EQ(QFileInfo(journal->Path()).absolutePath(), folder);

    Step(QStringLiteral("color 0x0000FF\ntool 20\ndrag 120 20 220 120\n"));
    const QByteArray second = File();
    EXPECT_TRUE(second.startsWith(first)) << "appended, not rewritten";
    EXPECT_TRUE(SamePixels(Played(second), editor.CanvasImage()));

    Step(QStringLiteral("save %1\n").arg(dir.filePath(QStringLiteral("kept.bmp"))));
    EXPECT_TRUE(DrawingsIn(folder).isEmpty()) << "nothing unsaved";
    Step(QStringLiteral("tool 9\ndrag 300 20 400 150\n"));
    EXPECT_TRUE(SamePixels(Played(File()), editor.CanvasImage()));
    Step(QStringLiteral("undo\n"));
    EXPECT_TRUE(DrawingsIn(folder).isEmpty()) << "back at the state saved";
    Step(QStringLiteral("redo\n"));
    EXPECT_EQ(DrawingsIn(folder).size(), 1);
    journal.reset();
    EXPECT_TRUE(DrawingsIn(folder).isEmpty()) << "a clean exit leaves nothing";
}

// What is under way (a drag, a block drag, an open text window) is no step:
// the file holds the drawing as it was before it.
TEST_F(JournalTest, HoldsOnlyWhatWasCommitted)
{
    Step(QStringLiteral("tool 7\ndrag 10 10 100 80\n"));
    const QImage before = editor.CanvasImage().copy();
    const struct
    {
        const char* start;
        const char* end;
    } kUnderWay[] = {
        {"press 200 100\nmove 250 150\n", "release 250 150\n"},
        {"tool 1\ndrag 5 5 120 90\nblock-press 20 20\nblock-move 200 60\n",
         "block-release 200 60\n"},
        {"tool 3\npress 300 50\ntext-entry 力F\n", "text-ok\n"},
    };
    QImage committed = before;
    for (const auto& u : kUnderWay) {
        Step(QString::fromUtf8(u.start));
        EXPECT_TRUE(SamePixels(Played(File()), committed)) << u.start;
        EXPECT_FALSE(SamePixels(editor.CanvasImage(), committed)) << u.start;
        Step(QString::fromUtf8(u.end));
        committed = editor.CanvasImage().copy();
        EXPECT_TRUE(SamePixels(Played(File()), committed)) << u.end;
    }
}

// Once the record starts afresh from a snapshot the file is written whole,
// and still gives the picture.
TEST_F(JournalTest, IsWrittenWholeWhenTheRecordStartsAfresh)
{
    editor.Record().SetRestartBytes(4096);
    const int generation = editor.Record().Generation();
    for (int i = 0; i < 40 && editor.Record().Generation() == generation; ++i)
        Step(QStringLiteral("tool 4\npress %1 10\nmove %2 60\nmove %1 110\nrelease %1 110\n")
                 .arg(10 + 7 * i)
                 .arg(14 + 7 * i));
    ASSERT_NE(editor.Record().Generation(), generation);
    Step(QStringLiteral("tool 9\ndrag 300 20 400 150\n"));
    const QByteArray file = File();
    EXPECT_TRUE(file.contains("\nhistory-start changed\n"));
    EXPECT_EQ(file.count(kDrawingScriptMagic), 1);
    EXPECT_TRUE(SamePixels(Played(file), editor.CanvasImage()));
}

// A full disk cuts off what could not be written: the file stays whole up to
// the last batch it holds, and the next step writes it whole again.
TEST_F(JournalTest, AFullDiskLeavesTheFileWholeUpToItsLastBatch)
{
    Step(QStringLiteral("tool 7\ndrag 10 10 100 80\n"));
    const QByteArray before = File();
    disk.full = true;
    Step(QStringLiteral("tool 9\ndrag 120 20 220 120\n"));
    EXPECT_EQ(File(), before);
    Step(QStringLiteral("tool 9\ndrag 250 20 320 120\n"));
    EXPECT_EQ(File(), before);
    disk.full = false;
    Step(QStringLiteral("tool 12\ndrag 330 20 400 150\n"));
    EXPECT_TRUE(SamePixels(Played(File()), editor.CanvasImage()));
}

// Each window has a file of its own, which no other window offers while it
// lives; only what a window left behind is offered, and only ordinary files.
TEST_F(JournalTest, OnlyFilesNoWindowHoldsAreOffered)
{
    BatchRunner other;
    RecoveryJournal otherJournal(other.editor(), folder, &disk);
    Step(QStringLiteral("tool 7\ndrag 10 10 100 80\n"));
    Execute(other, QStringLiteral("tool 9\ndrag 10 10 100 80\n"));
    otherJournal.Update();
    otherJournal.Settle();
    ASSERT_EQ(DrawingsIn(folder).size(), 2);
    EXPECT_NE(journal->Path(), otherJournal.Path());
    EXPECT_TRUE(DrawingsLeftIn(folder).empty()) << "both windows live";

    const QString left = QDir(folder).filePath(QStringLiteral("left.lqs"));
    ASSERT_TRUE(QFile::copy(journal->Path(), left));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/pipe.lqs")).constData(), 0600),
              0);
    QDir(folder).mkdir(QStringLiteral("folder.lqs"));
    QFile(QDir(folder).filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly);
    const std::vector<KeptFile> offered = DrawingsLeftIn(folder);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered.front().Path(), left);
    EXPECT_TRUE(DrawingsLeftIn(folder).empty()) << "held while it is offered";
}

TEST(RecoveryFiles, TellTheTimeAsAChineseDesktopDoes)
{
    const QDateTime when(QDate(2026, 12, 3), QTime(9, 5, 42));
    EXPECT_EQ(RecoveryTimeText(when), QStringLiteral("2026年12月3日 09:05"));
    EXPECT_EQ(RecoveryQuestion(when),
              QStringLiteral("发现未保存的图像（2026年12月3日 09:05），是否恢复？"));
    EXPECT_TRUE(RecoveryFolder().endsWith(QStringLiteral("/lanqing/recovery")));
}
