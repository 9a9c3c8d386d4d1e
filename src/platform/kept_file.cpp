/*
 * Keeps one file open under an exclusive flock while a KeptFile holds it, so another process can
 * tell a file with a live owner from one that a crash left. Create makes a new file and Hold takes
 * an existing one only if no one else holds it. Append then grows the file, ReadAll reads it, and
 * ReplaceWhole swaps in new content through a locked sibling that is renamed over the name. size_
 * is the length known to be written in full. Writes, syncs, renames and removals go through fs_,
 * while opening, locking and reading use system calls directly.
 */
#include "platform/kept_file.h"

#include "platform/file_system.h"
#include "platform/safe_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lanqing {

namespace {

int Errno()
{
    // A failed call that left errno at 0 still reports an error, EIO, so a caller never takes it
    // for success.
    return errno != 0 ? errno : EIO;
}

int WriteAll(FileSystem& fs, int fd, const QByteArray& bytes)
{
    // Write may take only part of the buffer: for 10 bytes written as 4 and then 6, done goes 0,
    // 4, 10 and the loop ends.
    qsizetype done = 0;
    while (done < bytes.size()) {
        std::size_t written = 0;
        const int e =
            fs.Write(fd, bytes.constData() + done, std::size_t(bytes.size() - done), &written);
        if (e == EINTR)
            continue;
        // A write that reports success but takes nothing would loop forever, so it counts as EIO.
        if (e != 0 || written == 0)
            return e != 0 ? e : EIO;
        done += qsizetype(written);
    }
    return 0;
}

// Whether the name still stands for the file held: it may have been replaced
// or removed between the open and the lock.
bool StillNamed(int fd, const QByteArray& name)
{
    struct stat held
    {
    }, named{};
    // A lock won on a file that was since removed, or replaced under the name (as ReplaceWhole in
    // another process does), guards nothing. Equal device and inode numbers show that the name
    // still leads to the held file.
    return ::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

} // namespace

KeptFile::KeptFile() : fs_(&FileSystem::Current()) {}

KeptFile::KeptFile(FileSystem& fs) : fs_(&fs) {}

KeptFile::KeptFile(KeptFile&& other) noexcept
    : fs_(other.fs_), fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)),
      size_(other.size_)
{
}

KeptFile& KeptFile::operator=(KeptFile&& other) noexcept
{
    if (this != &other) {
        // The descriptor and lock held so far are let go before the other object's are taken over.
        Release();
        fs_ = other.fs_;
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        size_ = other.size_;
    }
    return *this;
}

KeptFile::~KeptFile()
{
    Release();
}

void KeptFile::Release()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    size_ = 0;
}

int KeptFile::Create(const QString& path)
{
    Release();
    // A NUL would cut the encoded name short, so such paths are refused.
    if (path.isEmpty() || path.contains(QChar(0)))
        return EINVAL;
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL with O_NOFOLLOW fails on anything already at the name, a link included; 0600 keeps
    // the file to the user.
    const int fd =
        ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return Errno();
    // LOCK_NB fails at once instead of waiting. The file just made is then removed, so no unheld
    // file is left at the name.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = Errno();
        ::close(fd);
        ::unlink(name.constData());
        return e;
    }
    fd_ = fd;
    path_ = path;
    return 0;
}

int KeptFile::Hold(const QString& path)
{
    Release();
    int e = 0;
    // The largest qint64 as the limit means no size is refused; only the kind of file matters
    // here.
    const int fd = OpenRegularFile(path, std::numeric_limits<qint64>::max(), &e);
    if (fd < 0)
        return e;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // EWOULDBLOCK, meaning someone else holds the lock, is passed on as it is, so the caller
        // can tell a live holder from other failures.
        e = errno == EWOULDBLOCK ? EWOULDBLOCK : Errno();
        ::close(fd);
        return e;
    }
    if (!StillNamed(fd, QFile::encodeName(path))) {
        ::close(fd);
        return EWOULDBLOCK;
    }
    fd_ = fd;
    path_ = path;
    // size_ starts as the length found, so the first Append lands at the end.
    size_ = Size();
    return 0;
}

qint64 KeptFile::Size() const
{
    struct stat st
    {
    };
    return fd_ >= 0 && ::fstat(fd_, &st) == 0 ? qint64(st.st_size) : 0;
}

QDateTime KeptFile::LastWritten() const
{
    struct stat st
    {
    };
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return {};
    // Example: tv_sec 2 and tv_nsec 345678901 give 2345 milliseconds; the rest of the nanoseconds
    // is dropped.
    return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 +
                                          st.st_mtim.tv_nsec / 1000000);
}

int KeptFile::ReadAll(qint64 maxBytes, QByteArray* bytes) const
{
    bytes->clear();
    if (fd_ < 0)
        return EBADF;
    if (Size() > maxBytes)
        return EFBIG;
    char block[65536];
    // pread reads at explicit offsets and leaves the descriptor's own offset alone.
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd_, block, sizeof block, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Errno();
        if (n == 0)
            return 0;
        // The file may have grown since the Size check, so the count is checked again block by
        // block.
        if (bytes->size() + n > maxBytes)
            return EFBIG;
        bytes->append(block, n);
        at += n;
    }
}

int KeptFile::Append(const QByteArray& bytes, bool sync)
{
    if (fd_ < 0)
        return EBADF;
    // Seeking to size_ makes the bytes land right after the last complete write, wherever the
    // descriptor's offset stands.
    if (::lseek(fd_, off_t(size_), SEEK_SET) < 0)
        return Errno();
    int e = WriteAll(*fs_, fd_, bytes);
    if (e == 0 && sync)
        e = fs_->Sync(fd_);
    // Example: with size_ 100 and a write that fails after 20 of 50 bytes, the file is cut back to
    // 100. If even the cut fails, the file is let go, so later calls get EBADF instead of writing
    // after the stray bytes.
    if (e != 0) {
        // Half a batch would replay as something never drawn.
        if (::ftruncate(fd_, off_t(size_)) != 0)
            Release();
        return e;
    }
    size_ += bytes.size();
    return 0;
}

int KeptFile::ReplaceWhole(const QByteArray& bytes)
{
    if (path_.isEmpty())
        return EBADF;
    const QFileInfo info(path_);
    // The fresh file sits hidden in the target's own folder, so the rename stays within one file
    // system. For /s/a.lq it is /s/.a.lq.XXXXXX.
    QByteArray fresh =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + ".XXXXXX";
    int fd = -1;
    if (const int e = fs_->CreateUnique(fresh, &fd))
        return e;
    // The fresh file is locked before it takes the name, so the name never stands for an unheld
    // file.
    int e = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : Errno();
    if (e == 0)
        e = WriteAll(*fs_, fd, bytes);
    if (e == 0)
        e = fs_->Sync(fd);
    if (e == 0)
        e = fs_->Rename(fresh, QFile::encodeName(path_));
    if (e != 0) {
        // Any failure, a failed rename included, leaves the fresh file behind, so it is removed
        // here and the target keeps its content.
        fs_->Remove(fresh);
        ::close(fd);
        return e;
    }
    // The old descriptor, and with it the old lock, is closed only once the new file holds the
    // name. path_ is unchanged.
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
    size_ = bytes.size();
    return 0;
}

int KeptFile::Remove()
{
    // When nothing is held, nothing is removed and EBADF is returned.
    const int e = fd_ < 0 ? EBADF : fs_->Remove(QFile::encodeName(path_));
    Release();
    return e;
}

int KeptFile::RenameTo(const QString& path)
{
    if (fd_ < 0)
        return EBADF;
    const int e = fs_->Rename(QFile::encodeName(path_), QFile::encodeName(path));
    // path_ follows the file only when the rename succeeded; either way the file is let go.
    if (e == 0)
        path_ = path;
    Release();
    return e;
}

} // namespace lanqing
