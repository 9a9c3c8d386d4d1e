#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>

class QIODevice;

namespace lanqing {

// The system calls through which the program writes its files, gathered in
// one object so that tests can stand in for a full disk, a failing rename or
// a folder that vanished. Each call returns 0 or the error number (errno) of
// its failure. Paths are in the local 8-bit encoding.
class FileSystem
{
  public:
    virtual ~FileSystem() = default;
    // A new empty file, open for writing, named after `pattern` whose last
    // six characters "XXXXXX" are replaced to make the name unique.
    virtual int CreateUnique(QByteArray& pattern, int* fd);
    // Writes some of the bytes (at least one unless it fails).
    virtual int Write(int fd, const char* data, std::size_t size, std::size_t* written);
    virtual int SetMode(int fd, unsigned mode);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const QByteArray& from, const QByteArray& to);
    virtual int Remove(const QByteArray& path);

    // The one the program writes through.
    static FileSystem& Current();
    // Makes `fs` current (nullptr: the real one again); returns the one before.
    static FileSystem* Use(FileSystem* fs);
};

enum class ExistingName
{
    // A symbolic link at the name is followed: its target gets the new
    // content and keeps its permissions (the user's own files).
    FollowLink,
    // Whatever is at the name is replaced, a planted link included (files
    // the program writes on its own).
    Replace,
};

// Writes a file all or nothing: `produce` writes the content into a fresh
// file beside the target, which is flushed to the disk and then renamed over
// the target. On any failure the fresh file is removed and whatever was at
// the name before is left exactly as it was. Returns 0 or the error number.
//
// Only an ordinary file (or a link to one, or a planted link under Replace)
// is replaced: a folder gives EISDIR, a pipe, device or socket ENODEV, and
// they stay as they are. The fresh file is named ".NAME.lanqing-XXXXXX" after
// the target, hidden; one that a killed save of the same target left behind
// is removed before the next save of it, and no other file is touched.
int WriteFileWhole(const QString& path, const std::function<bool(QIODevice&)>& produce,
                   ExistingName existing, bool syncToDisk = true);

// What went wrong, in words for the user ("磁盘已满" for ENOSPC).
QString FileErrorText(int error);

} // namespace lanqing
