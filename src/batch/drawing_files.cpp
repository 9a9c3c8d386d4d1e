/*
 * Reads drawing files, which are batch scripts, and plays them into an editor. ReadDrawing loads
 * at most kMaxDrawingBytes from a regular file. The player runs that text on a fresh runner with
 * file commands turned off, and only after the whole script succeeds does it hand the drawing to
 * the target editor. NamesFile decides which command lines read or write a file rather than carry
 * their picture inline.
 */
#include "batch/drawing_files.h"

#include "batch/batch.h"
#include "platform/file_system.h"
#include "platform/safe_file.h"

#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace lanqing {

namespace {

QString ReadRefusal(int error)
{
    switch (error) {
    case EFBIG:
        // The limit is shown in megabytes: 16 << 20 shifted back by 20 gives 16.
        return QStringLiteral("文件太大（图稿最多 %1 MB）。").arg(kMaxDrawingBytes >> 20);
    case EISDIR:
        return QStringLiteral("这是一个文件夹，不是图稿。");
    case ENODEV:
        return QStringLiteral("这不是普通文件（可能是设备或管道）。");
    default:
        return FileErrorText(error) + u'。';
    }
}

bool ReadDrawing(const QString& path, QByteArray* bytes, QString* error)
{
    int e = 0;
    // The open refuses anything but a regular file within the limit and reports why through e.
    const int fd = OpenRegularFile(path, kMaxDrawingBytes, &e);
    if (fd < 0) {
        *error = ReadRefusal(e);
        return false;
    }
    char block[65536];
    while (true) {
        const ssize_t n = ::read(fd, block, sizeof block);
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR)
            continue;
        // Checked before appending, so bytes never exceed the limit, and a file that grew after
        // opening is refused as too large. On failure, bytes keeps what was read so far.
        if (n < 0 || bytes->size() + n > kMaxDrawingBytes) {
            *error = ReadRefusal(n < 0 ? errno : EFBIG);
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        bytes->append(block, n);
    }
    ::close(fd);
    return true;
}

class ScriptDrawingPlayer : public DrawingPlayer
{
  public:
    bool Play(const QByteArray& script, const QString& name, Editor& into, QString* error) override
    {
        // Played apart first: a line that fails leaves `into` untouched.
        BatchRunner runner;
        // A drawing may not read or write other files.
        runner.SetFilesAllowed(false);
        QString why;
        if (!runner.RunScript(QString::fromUtf8(script), name, &why)) {
            *error = QStringLiteral("图稿中有一行无法执行。\n%1").arg(why);
            return false;
        }
        // The finished drawing moves from the throwaway runner's editor into the target.
        into.TakeDrawing(runner.editor());
        return true;
    }

    bool PlayFile(const QString& path, Editor& into, QString* error) override
    {
        QByteArray script;
        // The file's name without its directory is passed as the script's name.
        return ReadDrawing(path, &script, error) &&
               Play(script, QFileInfo(path).fileName(), into, error);
    }
};

} // namespace

DrawingPlayer& ScriptDrawings()
{
    // One player, created on the first call, is shared by every caller.
    static ScriptDrawingPlayer player;
    return player;
}

bool NamesFile(const QString& command, const QString& rest)
{
    static const QStringList kFileCommands = {
        QStringLiteral("save"),         QStringLiteral("open"),
        QStringLiteral("save-script"),  QStringLiteral("save-scaled"),
        QStringLiteral("save-drawing"), QStringLiteral("list-steps")};
    if (kFileCommands.contains(command))
        return true;
    // These name a file only when something follows them.
    if (command == u"save-as" || command == u"open-as")
        return !rest.isEmpty();
    if (command == u"picture" || command == u"clipboard")
        return !rest.startsWith(QStringLiteral("data:"));
    return false;
}

} // namespace lanqing
