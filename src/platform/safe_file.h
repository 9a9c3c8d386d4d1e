#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace lanqing {

// What stands at a name, links followed.
enum class FileKind
{
    Missing,
    Regular,
    Folder,
    Pipe,
    CharDevice,
    BlockDevice,
    Socket,
    Other
};
FileKind KindOf(const QString& path);
// What a message calls it: "文件夹", "管道（FIFO）", "字符设备"… (empty for a
// regular file and for nothing at all).
QString KindName(FileKind kind);

// The one way the program opens a file that it wants only when it is an
// ordinary file (or a link to one) of at most `maxBytes`: its settings, its
// cache, its recovery files, a picture to open. Pipes, devices, sockets and
// folders are refused without blocking and without reading from them: the
// name is looked at before it is opened, the open never waits (O_NONBLOCK) and
// follows no link past the final target already found, and what was opened is
// looked at again. Returns a descriptor for reading (close-on-exec), or -1
// with the error number in `error`: ENOENT for nothing there, EISDIR for a
// folder, ENODEV for a pipe, device or socket, EFBIG for a larger file.
int OpenRegularFile(const QString& path, qint64 maxBytes, int* error = nullptr);
// The whole content of such a file; nothing when it is refused, cannot be
// read or grows past `maxBytes` while it is read.
std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes,
                                          int* error = nullptr);

// The program's own folders under the user's base folders: its settings
// ($XDG_CONFIG_HOME/lanqing), its cache ($XDG_CACHE_HOME/lanqing) and its
// state ($XDG_STATE_HOME/lanqing, where the drawings to recover are kept).
QString ConfigFolder();
QString CacheFolder();
QString StateFolder();
// Makes the folder exist (parents too, new ones private to the user); false
// when it cannot, or when something that is not a folder is in the way.
bool MakeFolder(const QString& path);
// The names of the ordinary files (or links to them) directly in `folder`,
// sorted. Hidden names (the temporary files of a save among them) and
// everything else are left out.
QStringList RegularFilesIn(const QString& folder);

} // namespace lanqing
