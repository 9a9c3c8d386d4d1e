#include "editor/editor.h"
#include "history/history.h"
#include "platform/file_system.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <unistd.h>

using namespace lanqing;
using namespace lanqing::test;

namespace {

enum class Step
{
    Create,
    Write,
    SetMode,
    Sync,
    Close,
    Rename
};

// The real file system, except that one step fails with the given error. A
// failing write first lets `bytesBefore` bytes through, as a disk that fills
// up half-way does.
class FaultyFileSystem : public FileSystem
{
  public:
    FaultyFileSystem(Step step, int error, std::size_t bytesBefore = 0)
        : step_(step), error_(error), bytesBefore_(bytesBefore)
    {
    }
    int CreateUnique(QByteArray& pattern, int* fd) override
    {
        return step_ == Step::Create ? error_ : FileSystem::CreateUnique(pattern, fd);
    }
    int Write(int fd, const char* data, std::size_t size, std::size_t* written) override
    {
        if (step_ != Step::Write)
            return FileSystem::Write(fd, data, size, written);
        *written = 0;
        if (written_ >= bytesBefore_)
            return error_;
        const int e = FileSystem::Write(fd, data, std::min(size, bytesBefore_ - written_), written);
        written_ += *written;
        return e;
    }
    int SetMode(int fd, unsigned mode) override
    {
        return step_ == Step::SetMode ? error_ : FileSystem::SetMode(fd, mode);
    }
    int Sync(int fd) override { return step_ == Step::Sync ? error_ : FileSystem::Sync(fd); }
    int Close(int fd) override
    {
        const int e = FileSystem::Close(fd);
        return step_ == Step::Close ? error_ : e;
    }
    int Rename(const QByteArray& from, const QByteArray& to) override
    {
        return step_ == Step::Rename ? error_ : FileSystem::Rename(from, to);
    }

  private:
    Step step_;
    int error_;
    std::size_t bytesBefore_;
    std::size_t written_ = 0;
};

// A file system made current for the life of this object.
class Using
{
  public:
    explicit Using(FileSystem* fs) : before_(FileSystem::Use(fs)) {}
    ~Using() { FileSystem::Use(before_); }

  private:
    FileSystem* before_;
};

struct Fault
{
    const char* what;
    Step step;
    int error;
    std::size_t bytesBefore;
    const char* says;
};

const Fault kFaults[] = {
    {"no room for a new file", Step::Create, ENOSPC, 0, "磁盘已满"},
    {"the folder vanished", Step::Create, ENOENT, 0, "文件夹不存在"},
    {"a read-only folder", Step::Create, EACCES, 0, "没有写入权限"},
    {"the disk fills up half-way", Step::Write, ENOSPC, 1000, "磁盘已满"},
    {"the quota is reached", Step::Write, EDQUOT, 100, "配额"},
    {"a failing write", Step::Write, EIO, 0, "读写出错"},
    {"permissions cannot be set", Step::SetMode, EPERM, 0, "没有写入权限"},
    {"the flush to the disk fails", Step::Sync, EIO, 0, "读写出错"},
    {"closing reports a lost write", Step::Close, ENOSPC, 0, "磁盘已满"},
    {"the rename is refused", Step::Rename, EACCES, 0, "没有写入权限"},
    {"the name is taken by a folder", Step::Rename, EISDIR, 0, "文件夹"},
};

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Answers Yes to the save question and gives one file name; keeps the errors.
class SaveAnswers : public UserQuestions
{
  public:
    explicit SaveAnswers(QString name) : name_(std::move(name)) {}
    Answer AskSaveChanges(bool) override { return Answer::Yes; }
    std::optional<QString> AskOpenFileName() override { return std::nullopt; }
    std::optional<QString> AskSaveFileName() override { return name_; }
    void ShowError(const QString& message) override { errors.append(message); }
    QStringList errors;

  private:
    QString name_;
};

} // namespace

// A save that fails at any step leaves what was at the name exactly as it
// was, leaves no half-written file behind, changes neither the caption nor
// the flag, and says what went wrong and that the old file is untouched.
// Both formats: the PNG writer's own way out of a failed write would leak
// (a sanitized run reports it).
TEST(FileFaults, AFailedSaveKeepsTheOldFileAndSaysWhy)
{
    for (const PictureFormat format : {PictureFormat::Bmp, PictureFormat::Png})
        for (const Fault& f : kFaults)
            for (const bool existed : {true, false}) {
                QTemporaryDir dir;
                const QString path = dir.filePath(QStringLiteral("drawing.bmp"));
                const QByteArray old = "the picture saved yesterday";
                if (existed)
                    WriteAll(path, old);
                Editor editor;
                editor.ws().canvas.FilledBox({10, 10}, {40, 30});
                // Noise: the PNG too outgrows what the filling disk lets
                // through, and what the writer gathers before it writes, so
                // the disk fills up while the PNG writer is still at its rows.
                quint32 noise = 7;
                for (int y = 0; y < 220; ++y)
                    for (int x = 0; x < 600; ++x) {
                        noise = noise * 1664525u + 1013904223u;
                        editor.ws().canvas.SetPixel(x, y, noise >> 8);
                    }
                editor.ws().state.ImageChanged = true;
                const QString caption = editor.ws().caption;

                FaultyFileSystem fs(f.step, f.error, f.bytesBefore);
                const Using using_(&fs);
                QString error;
                EXPECT_FALSE(editor.SaveFile(path, &error, format)) << f.what;

                EXPECT_TRUE(error.contains(path)) << f.what << ": " << error.toStdString();
                EXPECT_TRUE(error.contains(QString::fromUtf8(f.says)))
                    << f.what << ": " << error.toStdString();
                EXPECT_EQ(error.contains(QStringLiteral("原有的文件没有改动")), existed)
                    << f.what << ": " << error.toStdString();
                EXPECT_EQ(Entries(dir.path()),
                          existed ? QStringList{QStringLiteral("drawing.bmp")} : QStringList())
                    << f.what << ": nothing half-written is left";
                EXPECT_EQ(ReadAll(path), existed ? old : QByteArray()) << f.what;
                EXPECT_EQ(editor.ws().caption, caption) << f.what;
                EXPECT_TRUE(editor.ws().state.ImageChanged) << f.what;
            }
}

// The window's own roads: the error is shown, and a close request answered
// Yes keeps the window open when the save failed, so the picture is not lost.
TEST(FileFaults, AFailedSaveOnClosingKeepsTheWindowOpen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drawing.bmp"));
    SaveAnswers answers(path);
    Editor editor(&answers);
    editor.ChooseTool(7);
    editor.Drag({10, 10}, {60, 40});
    ASSERT_TRUE(editor.ws().state.ImageChanged);
    {
        FaultyFileSystem full(Step::Write, ENOSPC, 500);
        const Using using_(&full);
        EXPECT_FALSE(editor.CloseRequest());
    }
    ASSERT_EQ(answers.errors.size(), 1);
    EXPECT_TRUE(answers.errors[0].contains(QStringLiteral("磁盘已满")));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(editor.CloseRequest()) << "with room on the disk the save goes through";
    EXPECT_TRUE(SamePixels(QImage(path, "BMP"), editor.CanvasImage()));
}

// Saving under a name that is a link writes the file it points to, keeping
// its permissions; a folder that vanished under the dialog is named as such.
TEST(FileFaults, SaveFollowsLinksKeepsPermissionsAndNamesAVanishedFolder)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target.bmp"));
    const QString link = dir.filePath(QStringLiteral("link.bmp"));
    WriteAll(target, "old");
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(target, mode));
    ASSERT_TRUE(QFile::link(target, link));
    Editor editor;
    editor.ws().canvas.FilledBox({10, 10}, {40, 30});
    QString error;
    ASSERT_TRUE(editor.SaveFile(link, &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(SamePixels(QImage(target, "BMP"), editor.CanvasImage()));
    constexpr int kOwnerGroupOther = 0x7077;
    EXPECT_EQ(QFile::permissions(target).toInt() & kOwnerGroupOther, mode.toInt());

    // A read-only file is not replaced (the superuser may write anything).
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner));
    const QByteArray kept = ReadAll(target);
    EXPECT_EQ(editor.SaveFile(target, &error), geteuid() == 0);
    if (geteuid() != 0) {
        EXPECT_TRUE(error.contains(QStringLiteral("没有写入权限"))) << error.toStdString();
        EXPECT_EQ(ReadAll(target), kept);
    }

    const QString gone = dir.filePath(QStringLiteral("gone"));
    QDir().mkdir(gone);
    QDir(gone).removeRecursively();
    EXPECT_FALSE(editor.SaveFile(gone + QStringLiteral("/x.bmp"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("文件夹不存在"))) << error.toStdString();
}

// The history lives in memory: whatever the file system does, Undo and Redo
// bring back exactly the right pictures and write no file (a snapshot file an
// older version left behind stays as it was).
TEST(FileFaults, UndoAndRedoTouchNoFileWhateverTheFileSystemDoes)
{
    const QString home = QDir::currentPath();
    const QString oldSnapshot = QStringLiteral("Undo_Img.tmp");
    for (const Fault& f : kFaults)
        for (const bool earlierSnapshot : {true, false}) {
            QTemporaryDir dir;
            ASSERT_TRUE(QDir::setCurrent(dir.path()));
            QImage earlier(600, 220, QImage::Format_RGB32);
            earlier.fill(Qt::black);
            ASSERT_TRUE(!earlierSnapshot || earlier.save(oldSnapshot, "BMP"));
            const QByteArray snapshotBefore = ReadAll(oldSnapshot);
            Editor editor;
            const QImage a = editor.CanvasImage().copy();
            editor.ChooseTool(7);
            editor.Drag({10, 10}, {60, 40});
            const QImage b = editor.CanvasImage().copy();
            {
                FaultyFileSystem fs(f.step, f.error, f.bytesBefore);
                const Using using_(&fs);
                ASSERT_TRUE(editor.Undo()) << f.what;
                EXPECT_TRUE(SamePixels(editor.CanvasImage(), a)) << f.what;
                ASSERT_TRUE(editor.Redo()) << f.what;
                EXPECT_TRUE(SamePixels(editor.CanvasImage(), b)) << f.what;
                ASSERT_TRUE(editor.Undo()) << f.what;
                EXPECT_TRUE(SamePixels(editor.CanvasImage(), a)) << f.what << ": again";
            }
            EXPECT_EQ(ReadAll(oldSnapshot), snapshotBefore) << f.what;
            EXPECT_EQ(Entries(dir.path()),
                      earlierSnapshot ? QStringList{oldSnapshot} : QStringList())
                << f.what << ": no file written";
            QDir::setCurrent(home);
        }
}
