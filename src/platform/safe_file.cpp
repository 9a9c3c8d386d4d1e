/*
 * Tells what stands at a name, and opens or reads a name only when it ends at an ordinary file.
 * Every link is resolved first, the kind and size are checked before the open, and the check is
 * repeated on what was opened. ReadRegularFile builds on OpenRegularFile, and MakeFolder and
 * RegularFilesIn build on KindOf. The program's settings, cache and state folders are derived from
 * the user's base folders.
 */
#include "platform/safe_file.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lanqing {

namespace {

FileKind KindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::Pipe;
    if (S_ISCHR(mode))
        return FileKind::CharDevice;
    if (S_ISBLK(mode))
        return FileKind::BlockDevice;
    // Anything that matches none of the tests is Other.
    return S_ISSOCK(mode) ? FileKind::Socket : FileKind::Other;
}

int RefusalFor(mode_t mode, qint64 size, qint64 maxBytes)
{
    // Folders get EISDIR before other non-ordinary kinds get ENODEV; only an ordinary file's size
    // is compared.
    if (S_ISDIR(mode))
        return EISDIR;
    if (!S_ISREG(mode))
        return ENODEV;
    return size > maxBytes ? EFBIG : 0;
}

// The final target of every link in the name, so that the open itself need
// follow none.
QByteArray Resolved(const QString& path, int* error)
{
    if (path.isEmpty() || path.contains(QChar(0))) {
        *error = EINVAL;
        return {};
    }
    // Given a null buffer, realpath allocates the result; it is copied into the QByteArray below
    // and then freed.
    char* resolved = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (!resolved) {
        *error = errno != 0 ? errno : ENOENT;
        return {};
    }
    QByteArray name(resolved);
    std::free(resolved);
    return name;
}

QString UserFolder(QStandardPaths::StandardLocation base)
{
    const QString folder = QStandardPaths::writableLocation(base);
    // Empty when Qt knows no such location, instead of a relative "lanqing".
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("lanqing"));
}

} // namespace

FileKind KindOf(const QString& path)
{
    struct stat st
    {
    };
    // Missing also covers any stat failure, a denied search permission among them, as well as
    // empty names and names holding a NUL.
    if (path.isEmpty() || path.contains(QChar(0)) ||
        ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return FileKind::Missing;
    return KindOfMode(st.st_mode);
}

QString KindName(FileKind kind)
{
    switch (kind) {
    case FileKind::Folder:
        return QStringLiteral("文件夹");
    case FileKind::Pipe:
        return QStringLiteral("管道（FIFO）");
    case FileKind::CharDevice:
        return QStringLiteral("字符设备");
    case FileKind::BlockDevice:
        return QStringLiteral("块设备");
    case FileKind::Socket:
        return QStringLiteral("套接字");
    case FileKind::Other:
        return QStringLiteral("特殊文件");
    case FileKind::Missing:
    case FileKind::Regular:
        break;
    }
    return {};
}

int OpenRegularFile(const QString& path, qint64 maxBytes, int* error)
{
    int scratch = 0;
    int& e = error ? *error : scratch;
    e = 0;
    // An empty result means that Resolved has already set e.
    const QByteArray target = Resolved(path, &e);
    if (target.isEmpty())
        return -1;
    // Looked at before it is opened: opening a device may do something of
    // its own (rewind a tape, hang up a line).
    struct stat st
    {
    };
    if (::stat(target.constData(), &st) != 0) {
        e = errno;
        return -1;
    }
    if ((e = RefusalFor(st.st_mode, st.st_size, maxBytes)) != 0)
        return -1;
    // The name is already fully resolved, so O_NOFOLLOW makes the open fail rather than follow a
    // link put at the final name meanwhile. O_NOCTTY keeps a terminal from becoming the
    // controlling one.
    const int fd =
        ::open(target.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        e = errno;
        return -1;
    }
    // What was opened is what counts: the name may have changed hands since.
    if (::fstat(fd, &st) != 0 || (e = RefusalFor(st.st_mode, st.st_size, maxBytes)) != 0) {
        if (e == 0)
            e = errno;
        ::close(fd);
        return -1;
    }
    // Reads of an ordinary file never wait; the flag only guarded the open.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes, int* error)
{
    int scratch = 0;
    int& e = error ? *error : scratch;
    const int fd = OpenRegularFile(path, maxBytes, &e);
    if (fd < 0)
        return std::nullopt;
    // Some files (those of /proc) report no size: the bytes are counted as they come.
    QByteArray data;
    char block[65536];
    while (true) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        // Example: with maxBytes 100, a /proc file that reports size 0 but yields 150 bytes in one
        // read fails here with EFBIG and returns nothing.
        if (n < 0 || data.size() + n > maxBytes) {
            e = n < 0 ? errno : EFBIG;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        data.append(block, n);
    }
    ::close(fd);
    return data;
}

QString ConfigFolder()
{
    return UserFolder(QStandardPaths::GenericConfigLocation);
}

QString CacheFolder()
{
    return UserFolder(QStandardPaths::GenericCacheLocation);
}

// Qt names no state folder before 6.7: the base folder's rule is followed here.
QString StateFolder()
{
    const QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored, and the default under the home folder is used instead.
    if (!base.isEmpty() && QDir::isAbsolutePath(base))
        return QDir(base).filePath(QStringLiteral("lanqing"));
    const QString home = QDir::homePath();
    return home.isEmpty() ? QString() : home + QStringLiteral("/.local/state/lanqing");
}

bool MakeFolder(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return false;
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    // Only a Missing name goes on to be made; a file, pipe or any other kind in the way ends in
    // false.
    const FileKind kind = KindOf(absolute);
    if (kind == FileKind::Folder)
        return true;
    if (kind != FileKind::Missing)
        return false;
    const QString parent = QDir::cleanPath(absolute + QStringLiteral("/.."));
    // The parent of "/" is "/" itself, which ends the recursion at the root. For "/a/b" with
    // neither there, "/a" is made first, each new folder with mode 0700.
    if (parent == absolute || !MakeFolder(parent))
        return false;
    // EEXIST can mean another process made the name meanwhile, so success is decided by what
    // stands there afterwards.
    return ::mkdir(QFile::encodeName(absolute).constData(), 0700) == 0 || errno == EEXIST
               ? KindOf(absolute) == FileKind::Folder
               : false;
}

QStringList RegularFilesIn(const QString& folder)
{
    QStringList names;
    DIR* dir = folder.isEmpty() ? nullptr : ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        // KindOf follows links, so a link to an ordinary file is listed and a dangling link is
        // not. Names starting with a dot are skipped, "." and ".." included.
        if (!name.startsWith(u'.') && KindOf(QDir(folder).filePath(name)) == FileKind::Regular)
            names << name;
    }
    ::closedir(dir);
    // readdir returns names in no set order, so the list is sorted.
    names.sort();
    return names;
}

} // namespace lanqing
