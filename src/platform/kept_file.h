#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace lanqing {

class FileSystem;

// A file the program keeps up to date on its own (a recovery file), held
// under an exclusive lock (flock) for as long as it is open here. The kernel
// lets go of the lock only when the holder closes it or ends, so another
// process tells a live window's file from one that a crash left: the one it
// can hold. Writes go through `fs` (FileSystem::Current() by default), so
// that tests can stand in for a full disk. Calls return 0 or an error number.
class KeptFile
{
  public:
    KeptFile();
    explicit KeptFile(FileSystem& fs);
    KeptFile(KeptFile&& other) noexcept;
    KeptFile& operator=(KeptFile&& other) noexcept;
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;
    // Lets go of the file (and its lock), leaving it where it is.
    ~KeptFile();

    // A new, empty file at exactly `path`, never one that is there already
    // (EEXIST), held for writing.
    int Create(const QString& path);
    // The ordinary file at `path`, held for reading, if no one holds it
    // (EWOULDBLOCK otherwise); opened without waiting, whatever its size.
    int Hold(const QString& path);

    bool IsOpen() const { return fd_ >= 0; }
    const QString& Path() const { return path_; }
    qint64 Size() const;
    QDateTime LastWritten() const;
    // The whole content when it is at most `maxBytes` (EFBIG otherwise).
    int ReadAll(qint64 maxBytes, QByteArray* bytes) const;

    // Adds all of `bytes` at the end, or nothing: what a failed write left
    // is cut off again. Synced to the disk when `sync`.
    int Append(const QByteArray& bytes, bool sync);
    // The content becomes `bytes` at once: a fresh file beside it, held,
    // written and synced, is renamed over the name, so that the name never
    // stands for half a file or for a file no one holds.
    int ReplaceWhole(const QByteArray& bytes);
    // Removes the file, or renames it, and lets it go.
    int Remove();
    int RenameTo(const QString& path);
    void Release();

  private:
    FileSystem* fs_;
    int fd_ = -1;
    QString path_;
    qint64 size_ = 0;
};

} // namespace lanqing
