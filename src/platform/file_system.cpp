#include "platform/file_system.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lanqing {

namespace {

FileSystem realFileSystem;
FileSystem* current = &realFileSystem;

int ErrorOf(int result)
{
    return result < 0 ? (errno != 0 ? errno : EIO) : 0;
}

// A write-only device over an open file that writes through the current file
// system and keeps the first error.
class DescriptorDevice : public QIODevice
{
  public:
    explicit DescriptorDevice(int fd) : fd_(fd)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    int Error() const { return error_; }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        qint64 done = 0;
        while (done < size && error_ == 0) {
            std::size_t written = 0;
            const int e = FileSystem::Current().Write(
                fd_, data + done, static_cast<std::size_t>(size - done), &written);
            if (e == EINTR)
                continue;
            error_ = e != 0 ? e : (written == 0 ? EIO : 0);
            done += static_cast<qint64>(written);
        }
        return error_ == 0 ? done : -1;
    }

  private:
    int fd_;
    int error_ = 0;
};

// The file that gets the content: the final target of a link when links are
// followed, the name itself otherwise.
QString TargetOf(const QString& path, ExistingName existing)
{
    const QFileInfo info(path);
    if (existing == ExistingName::Replace || !info.isSymLink())
        return path;
    const QString resolved = info.canonicalFilePath();
    return resolved.isEmpty() ? info.symLinkTarget() : resolved;
}

unsigned ModeFor(const QByteArray& target, ExistingName existing)
{
    struct stat st
    {
    };
    if (existing == ExistingName::FollowLink && ::stat(target.constData(), &st) == 0 &&
        S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

int FileSystem::CreateUnique(QByteArray& pattern, int* fd)
{
    *fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    return ErrorOf(*fd);
}

int FileSystem::Write(int fd, const char* data, std::size_t size, std::size_t* written)
{
    const ssize_t n = ::write(fd, data, size);
    *written = n > 0 ? static_cast<std::size_t>(n) : 0;
    return n < 0 ? ErrorOf(-1) : 0;
}

int FileSystem::SetMode(int fd, unsigned mode)
{
    return ErrorOf(::fchmod(fd, static_cast<mode_t>(mode)));
}

int FileSystem::Sync(int fd)
{
    return ErrorOf(::fsync(fd));
}

int FileSystem::Close(int fd)
{
    return ErrorOf(::close(fd));
}

int FileSystem::Rename(const QByteArray& from, const QByteArray& to)
{
    return ErrorOf(::rename(from.constData(), to.constData()));
}

int FileSystem::Remove(const QByteArray& path)
{
    return ErrorOf(::unlink(path.constData()));
}

FileSystem& FileSystem::Current()
{
    return *current;
}

FileSystem* FileSystem::Use(FileSystem* fs)
{
    FileSystem* before = current == &realFileSystem ? nullptr : current;
    current = fs ? fs : &realFileSystem;
    return before;
}

namespace {

// Only an ordinary file is ever replaced: a pipe, a device or a socket at the
// name stays what it is ("save /dev/null" run by the superuser must not
// replace the system's null device), and a folder cannot be.
int RefuseSpecial(const QByteArray& target, ExistingName existing)
{
    struct stat st
    {
    };
    const int looked = existing == ExistingName::Replace ? ::lstat(target.constData(), &st)
                                                         : ::stat(target.constData(), &st);
    if (looked != 0 || S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))
        return 0;
    return S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
}

// A fresh file of a save is ".NAME.lanqing-XXXXXX" beside the target: hidden,
// and telling whose it is and for which file. A long name is shortened so that
// the fresh file's name stays within the 255 bytes a name may have.
struct FreshName
{
    QByteArray folder; // with its closing slash, or empty for the current folder
    QByteArray prefix; // ".NAME.lanqing-"
};

FreshName FreshNameFor(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    FreshName fresh{target.left(slash + 1), "." + target.mid(slash + 1)};
    constexpr qsizetype kMostOfName = 255 - 16;
    fresh.prefix.truncate(kMostOfName);
    fresh.prefix += ".lanqing-";
    return fresh;
}

bool IsFreshSuffix(const char* suffix)
{
    for (int i = 0; i < 6; ++i) {
        const char c = suffix[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return suffix[6] == '\0';
}

// What a save of the same target left behind when it was killed: ours by its
// name and owner, and no longer written, for a save in progress holds a lock
// on its fresh file. Nothing else is touched.
void RemoveStaleFreshFiles(FileSystem& fs, const FreshName& fresh)
{
    const QByteArray folder = fresh.folder.isEmpty() ? QByteArray("./") : fresh.folder;
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(fresh.prefix) || name.size() != fresh.prefix.size() + 6 ||
            !IsFreshSuffix(entry->d_name + fresh.prefix.size()))
            continue;
        const QByteArray path = fresh.folder + name;
        struct stat st
        {
        };
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened
        {
        };
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
            opened.st_ino == st.st_ino && opened.st_dev == st.st_dev)
            fs.Remove(path);
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace

int WriteFileWhole(const QString& path, const std::function<bool(QIODevice&)>& produce,
                   ExistingName existing, bool syncToDisk)
{
    // A NUL would cut the name short: "out\0.bmp" must not write "out".
    if (path.isEmpty() || path.contains(QChar(0)))
        return EINVAL;
    FileSystem& fs = FileSystem::Current();
    const QByteArray target = QFile::encodeName(TargetOf(path, existing));
    if (const int e = RefuseSpecial(target, existing))
        return e;
    // The user's read-only file stays as it is, although the folder would
    // let a new one take its place.
    if (existing == ExistingName::FollowLink && ::access(target.constData(), F_OK) == 0 &&
        ::access(target.constData(), W_OK) != 0)
        return ErrorOf(-1);
    const FreshName freshName = FreshNameFor(target);
    RemoveStaleFreshFiles(fs, freshName);
    QByteArray fresh = freshName.folder + freshName.prefix + "XXXXXX";
    int fd = -1;
    if (const int e = fs.CreateUnique(fresh, &fd))
        return e;
    // Held until the file is renamed or removed, through a descriptor of its
    // own that outlives the writing one: the next save of the same target
    // tells a live fresh file from one a killed save left.
    const int lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (lock >= 0)
        ::flock(lock, LOCK_EX | LOCK_NB);
    int error = fs.SetMode(fd, ModeFor(target, existing));
    if (error == 0) {
        DescriptorDevice device(fd);
        const bool produced = produce(device);
        error = device.Error() != 0 ? device.Error() : (produced ? 0 : EIO);
    }
    if (error == 0 && syncToDisk)
        error = fs.Sync(fd);
    const int closed = fs.Close(fd);
    if (error == 0)
        error = closed;
    if (error == 0)
        error = fs.Rename(fresh, target);
    if (error != 0)
        fs.Remove(fresh);
    if (lock >= 0)
        ::close(lock);
    return error;
}

QString FileErrorText(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("磁盘已满");
    case EDQUOT:
        return QStringLiteral("超出了磁盘配额");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入权限");
    case EROFS:
        return QStringLiteral("磁盘是只读的");
    case ENOENT:
        return QStringLiteral("文件夹不存在");
    case ENOTDIR:
        return QStringLiteral("路径中有一部分不是文件夹");
    case EISDIR:
        return QStringLiteral("这个名字已被一个文件夹占用");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长");
    case EFBIG:
        return QStringLiteral("文件超出了允许的大小");
    case EIO:
        return QStringLiteral("读写出错");
    case EINVAL:
        return QStringLiteral("文件名无效");
    case ENODEV:
        return QStringLiteral("这个名字属于一个设备、管道或套接字，不是普通文件");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

} // namespace lanqing
