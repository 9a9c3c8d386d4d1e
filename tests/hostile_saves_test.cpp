// Saving where something other than an ordinary file stands, and what a
// save that was killed half-way leaves behind.
#include "batch/batch.h"
#include "editor/editor.h"
#include "hostile_support.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace lanqing;
using namespace lanqing::test;

namespace {

// Answers every save dialog with one name under the plain PNG filter.
class SaveTo : public UserQuestions
{
  public:
    explicit SaveTo(QString path) : path_(std::move(path)) {}
    Answer AskSaveChanges(bool) override { return Answer::Yes; }
    std::optional<QString> AskOpenFileName() override { return std::nullopt; }
    std::optional<QString> AskSaveFileName() override { return path_; }
    std::optional<SaveTarget> AskSaveTarget() override
    {
        return SaveTarget{path_, PictureFormat::Png};
    }
    void ShowError(const QString& message) override { errors << message; }
    QStringList errors;

  private:
    QString path_;
};

mode_t ModeAt(const QString& path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

QStringList Entries(const QString& dir)
{
    QStringList names =
        QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

struct Road
{
    const char* name;
    // Saves the drawing of `runner` to `path`; the message of a refusal.
    std::function<QString(BatchRunner& runner, const QString& path)> save;
};

QString Refusal(bool saved, const QString& error)
{
    return saved ? QString() : (error.isEmpty() ? QStringLiteral("(no message)") : error);
}

const Road kRoads[] = {
    {"save",
     [](BatchRunner& r, const QString& path) {
         QString error;
         return Refusal(r.RunLine(QStringLiteral("save ") + path, &error), error);
     }},
    {"save as PNG",
     [](BatchRunner& r, const QString& path) {
         QString error;
         return Refusal(r.editor().SaveFile(path, &error, PictureFormat::Png), error);
     }},
    {"save-scaled 2",
     [](BatchRunner& r, const QString& path) {
         QString error;
         return Refusal(r.RunLine(QStringLiteral("save-scaled 2 ") + path, &error), error);
     }},
    {"save-script",
     [](BatchRunner& r, const QString& path) {
         QString error;
         return Refusal(r.RunLine(QStringLiteral("save-script ") + path, &error), error);
     }},
    {"the save dialog",
     [](BatchRunner& r, const QString& path) {
         SaveTo dialog(path);
         r.editor().SetQuestions(&dialog);
         const bool saved = r.editor().SaveImage();
         r.editor().SetQuestions(&r.questions());
         return Refusal(saved, dialog.errors.join(u'\n'));
     }},
};

} // namespace

// A pipe, a socket or a device at the name (or a link to one) is refused and
// named, as Open names them, on every road a picture or a script is saved
// by; it stays exactly what it was. Run by the superuser, "save /dev/null"
// would otherwise replace the system's null device with a picture.
TEST(HostileSaves, APipeASocketOrADeviceAtTheNameIsRefusedAndNamed)
{
    QTemporaryDir dir;
    auto at = [&dir](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    ASSERT_TRUE(MakePipe(at("pipe.png")));
    ASSERT_TRUE(QFile::link(at("pipe.png"), at("to-pipe.png")));
    const int socket = MakeSocket(at("socket.png"));
    ASSERT_GE(socket, 0);
    struct Target
    {
        const char* name;
        const char* says;
    };
    std::vector<Target> targets = {
        {"pipe.png", "管道"}, {"to-pipe.png", "管道"}, {"socket.png", "套接字"}};
    // A device of our own (the null device's numbers), where the system lets
    // us make one: the system's own is never put at risk.
    if (::mknod(QFile::encodeName(at("null.png")).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        targets.push_back({"null.png", "设备"});
    else
        std::printf("no device of our own (%s): that case is left out\n", std::strerror(errno));

    BatchRunner runner;
    QString error;
    ASSERT_TRUE(runner.RunScript(QStringLiteral("tool 7\ndrag 10 10 80 60\n"), "setup", &error));
    for (const Road& road : kRoads) {
        for (const Target& t : targets) {
            const mode_t before = ModeAt(at(t.name));
            const QString refusal = road.save(runner, at(t.name));
            EXPECT_TRUE(refusal.contains(QString::fromUtf8(t.says)))
                << road.name << " to " << t.name << ": " << refusal.toStdString();
            EXPECT_EQ(ModeAt(at(t.name)), before) << road.name << " to " << t.name;
        }
    }
    const QStringList expected = [&] {
        QStringList names;
        for (const Target& t : targets)
            names << QString::fromLatin1(t.name);
        return names;
    }();
    QStringList sorted = expected;
    sorted.sort();
    EXPECT_EQ(Entries(dir.path()), sorted) << "nothing else was written beside them";
    ::close(socket);
}

// A save killed half-way leaves one hidden file named after its target.
// The next save of that target removes it; leftovers of other targets, a
// save still running (it holds a lock on its file) and names that only look
// alike are left alone.
TEST(HostileSaves, WhatAKilledSaveLeftIsRemovedByTheNextSaveOfItsTarget)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("big.txt"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("canvas 8192 8192\nsave big.bmp\n");
    f.close();
    QProcess child;
    child.setWorkingDirectory(dir.path());
    child.start(QStringLiteral(LANQING_BINARY), {QStringLiteral("--batch"), script});
    ASSERT_TRUE(child.waitForStarted());
    QString leftover;
    for (int i = 0; i < 20000 && leftover.isEmpty(); ++i) {
        for (const QString& name : Entries(dir.path()))
            if (name.contains(QStringLiteral("big.bmp")) && name != QStringLiteral("big.bmp"))
                leftover = name;
        if (leftover.isEmpty())
            QThread::usleep(500);
    }
    child.kill();
    child.waitForFinished();
    ASSERT_FALSE(leftover.isEmpty()) << "the save was not caught half-way";
    ASSERT_TRUE(QFile::exists(dir.filePath(leftover)));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\.big\\.bmp\\.lanqing-[A-Za-z0-9]{6}$"))
                    .match(leftover)
                    .hasMatch())
        << leftover.toStdString() << ": hidden, ours and named after its target";

    const QStringList others = {
        QStringLiteral(".other.bmp.lanqing-abcdef"), QStringLiteral(".big.bmp.lanqing-abc"),
        QStringLiteral("big.bmp.lanqing-abcdef"), QStringLiteral(".big.bmp.lanqing-ab_def"),
        QStringLiteral(".big.bmp.lanqing-LIVE01")};
    for (const QString& name : others) {
        QFile other(dir.filePath(name));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly)) << name.toStdString();
    }
    // A save of the same target still running, in another program.
    const int live = ::open(QFile::encodeName(dir.filePath(others.back())).constData(), O_RDONLY);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    Editor editor;
    editor.ws().canvas.FilledBox({10, 10}, {40, 30});
    QString error;
    ASSERT_TRUE(editor.SaveFile(dir.filePath(QStringLiteral("big.bmp")), &error))
        << error.toStdString();
    QStringList expected = others;
    expected << QStringLiteral("big.bmp") << QStringLiteral("big.txt");
    expected.sort();
    EXPECT_EQ(Entries(dir.path()), expected);
    EXPECT_TRUE(
        SamePixels(QImage(dir.filePath(QStringLiteral("big.bmp")), "BMP"), editor.CanvasImage()));
    ::close(live);
}
